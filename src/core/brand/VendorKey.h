#pragma once

// Addresses and keys built into this build of the application.
namespace VendorKey {

// The built-in address of the term-pack catalogue; empty: the branding
// configuration alone names the catalogue.
inline constexpr const char* catalogURL = "";

// The publisher's Ed25519 public key (standard base64 of the raw 32 bytes):
// every term pack is checked against it. The private half is kept by the
// publisher and never enters this repository.
inline constexpr const char* publicKey = "bRKedkAympbLLrufj0Gc/0ZW58N8hzZYmZ6BKxwtlQw=";

} // namespace VendorKey
