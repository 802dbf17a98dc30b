#pragma once

// Addresses built into this build of the application.
namespace VendorKey {

// The built-in address of the term-pack catalogue; empty: the branding
// configuration alone names the catalogue.
inline constexpr const char* catalogURL = "";

} // namespace VendorKey
