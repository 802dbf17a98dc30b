/*
 * Describes by hand the part of the onnxruntime C interface that is called through a table of
 * function pointers. A caller starts at OrtGetApiBase, asks GetApi for the table of version
 * apiVersion, and makes its other calls through the pointer it gets. Calls that can fail return an
 * OrtStatus, null on success, and write their result through the last pointer argument. The
 * static_asserts at the end tie each named entry to its slot, so a wrong pad stops the build
 * instead of calling the wrong function at run time.
 */
#pragma once

// Our declarations of the onnxruntime C API (1.28.2 on x86_64 Linux, the
// library that ships beside the speech runtime). The API is one table of
// function pointers that only ever grows: we declare the prefix we call, with
// the unused slots padded, and pin every slot's offset below. The table is
// only ever read through the pointer the library hands out, never copied.
// MarianModel (MarianModel.cpp) compares the library's version string with
// OnnxRuntime::expectedVersion before the table is used.

#include <cstddef>
#include <cstdint>

extern "C" {

// The handle types are declared but not defined, so they can only be held by pointer. What a
// Create call hands out goes back through the Release slot of the same type.
struct OrtStatus;
struct OrtEnv;
struct OrtSession;
struct OrtSessionOptions;
struct OrtRunOptions;
struct OrtValue;
struct OrtMemoryInfo;
struct OrtAllocator;
struct OrtTypeInfo;
struct OrtTensorTypeAndShapeInfo;
struct OrtModelMetadata;

// Named ahead of its body because GetApi below returns a pointer to it.
struct OrtApi;

// The order of these two pointers is the library's own layout. GetApi returns null when the
// library does not know the version asked for, so the result needs a check before use.
struct OrtApiBase {
    const OrtApi* (*GetApi)(uint32_t version);
    const char* (*GetVersionString)();
};

// The one function reached by symbol name; C linkage keeps that name unmangled so the linker or
// loader can find it.
const OrtApiBase* OrtGetApiBase();

// Both ends are inclusive: PAD(4, 6) gives 6 - 4 + 1 = 3 pointers, for slots 4, 5 and 6, and
// PAD(32, 32) gives one. The numbers are pasted into the member name so that the names stay
// distinct.
#define TAVRINO_ORT_PAD(from, to) void* pad_##from##_##to[(to) - (from) + 1]

// The position of an entry is its meaning, so entries may not be moved or inserted without
// shortening the pad around them. A non-null OrtStatus belongs to the caller and is given back
// with ReleaseStatus.
struct OrtApi {
    OrtStatus* (*CreateStatus)(int code, const char* message);                       // 0
    int (*GetErrorCode)(const OrtStatus* status);                                    // 1
    // The text belongs to the status: copy it before ReleaseStatus.
    const char* (*GetErrorMessage)(const OrtStatus* status);                         // 2
    OrtStatus* (*CreateEnv)(int logLevel, const char* logId, OrtEnv** out);          // 3
    TAVRINO_ORT_PAD(4, 6);
    // The path is in plain chars on Linux; Windows builds of the library take wide characters
    // here.
    OrtStatus* (*CreateSession)(const OrtEnv* env, const char* modelPath, const OrtSessionOptions* options,
                                OrtSession** out);                                   // 7
    OrtStatus* (*CreateSessionFromArray)(const OrtEnv* env, const void* data, size_t length,
                                         const OrtSessionOptions* options, OrtSession** out);  // 8
    // Names and values are parallel arrays of inputCount and outputCount entries. An output entry
    // that is null on the way in is allocated by the runtime and then belongs to the caller, who
    // releases it with ReleaseValue.
    OrtStatus* (*Run)(OrtSession* session, const OrtRunOptions* runOptions, const char* const* inputNames,
                      const OrtValue* const* inputs, size_t inputCount, const char* const* outputNames,
                      size_t outputCount, OrtValue** outputs);                        // 9
    OrtStatus* (*CreateSessionOptions)(OrtSessionOptions** out);                     // 10
    TAVRINO_ORT_PAD(11, 12);
    OrtStatus* (*SetSessionExecutionMode)(OrtSessionOptions* options, int mode);     // 13
    TAVRINO_ORT_PAD(14, 17);
    OrtStatus* (*EnableCpuMemArena)(OrtSessionOptions* options);                     // 18
    OrtStatus* (*DisableCpuMemArena)(OrtSessionOptions* options);                    // 19
    TAVRINO_ORT_PAD(20, 21);
    OrtStatus* (*SetSessionLogSeverityLevel)(OrtSessionOptions* options, int level); // 22
    OrtStatus* (*SetSessionGraphOptimizationLevel)(OrtSessionOptions* options, int level);  // 23
    OrtStatus* (*SetIntraOpNumThreads)(OrtSessionOptions* options, int threads);     // 24
    OrtStatus* (*SetInterOpNumThreads)(OrtSessionOptions* options, int threads);     // 25
    TAVRINO_ORT_PAD(26, 29);
    OrtStatus* (*SessionGetInputCount)(const OrtSession* session, size_t* out);      // 30
    OrtStatus* (*SessionGetOutputCount)(const OrtSession* session, size_t* out);     // 31
    TAVRINO_ORT_PAD(32, 32);
    OrtStatus* (*SessionGetInputTypeInfo)(const OrtSession* session, size_t index, OrtTypeInfo** out);   // 33
    OrtStatus* (*SessionGetOutputTypeInfo)(const OrtSession* session, size_t index, OrtTypeInfo** out);  // 34
    TAVRINO_ORT_PAD(35, 35);
    // The name is allocated with the allocator passed in and has to go back through AllocatorFree
    // with that same allocator; the same holds for output names.
    OrtStatus* (*SessionGetInputName)(const OrtSession* session, size_t index, OrtAllocator* allocator,
                                      char** out);                                   // 36
    OrtStatus* (*SessionGetOutputName)(const OrtSession* session, size_t index, OrtAllocator* allocator,
                                       char** out);                                  // 37
    TAVRINO_ORT_PAD(38, 38);
    OrtStatus* (*CreateRunOptions)(OrtRunOptions** out);                             // 39
    TAVRINO_ORT_PAD(40, 45);
    // Makes runs that use these options end early with an error status, and may be called from
    // another thread while Run is busy. The mark stays until RunOptionsUnsetTerminate, so options
    // that are used again need it cleared first.
    OrtStatus* (*RunOptionsSetTerminate)(OrtRunOptions* options);                    // 46
    OrtStatus* (*RunOptionsUnsetTerminate)(OrtRunOptions* options);                  // 47
    // The tensor's memory comes from the allocator, unlike the next entry, which wraps memory of
    // the caller.
    OrtStatus* (*CreateTensorAsOrtValue)(OrtAllocator* allocator, const int64_t* shape, size_t shapeLength,
                                         int elementType, OrtValue** out);           // 48
    // The value only points at data, so the buffer must outlive it. The size is in bytes, not
    // elements: a float tensor of shape 2 by 3 needs 6 * 4 = 24.
    OrtStatus* (*CreateTensorWithDataAsOrtValue)(const OrtMemoryInfo* info, void* data, size_t dataBytes,
                                                 const int64_t* shape, size_t shapeLength, int elementType,
                                                 OrtValue** out);                    // 49
    OrtStatus* (*IsTensor)(const OrtValue* value, int* out);                         // 50
    // Gives a pointer into the value's own buffer; it is valid while the value lives and is not
    // freed separately.
    OrtStatus* (*GetTensorMutableData)(OrtValue* value, void** out);                 // 51
    TAVRINO_ORT_PAD(52, 54);
    // The result is a view into info and must not be released by itself; it is null when the type
    // is not a tensor.
    OrtStatus* (*CastTypeInfoToTensorInfo)(const OrtTypeInfo* info, const OrtTensorTypeAndShapeInfo** out);  // 55
    OrtStatus* (*GetOnnxTypeFromTypeInfo)(const OrtTypeInfo* info, int* out);        // 56
    TAVRINO_ORT_PAD(57, 59);
    OrtStatus* (*GetTensorElementType)(const OrtTensorTypeAndShapeInfo* info, int* out);        // 60
    OrtStatus* (*GetDimensionsCount)(const OrtTensorTypeAndShapeInfo* info, size_t* out);       // 61
    // The caller provides room for count entries, as told by GetDimensionsCount. A dimension
    // without a fixed size reads as -1.
    OrtStatus* (*GetDimensions)(const OrtTensorTypeAndShapeInfo* info, int64_t* dims, size_t count);  // 62
    // The names stay the property of info, so they have to be copied before it is released.
    OrtStatus* (*GetSymbolicDimensions)(const OrtTensorTypeAndShapeInfo* info, const char** names,
                                        size_t count);                               // 63
    // The product of the dimensions: 2 by 3 by 4 gives 24, and a scalar with no dimensions gives
    // 1.
    OrtStatus* (*GetTensorShapeElementCount)(const OrtTensorTypeAndShapeInfo* info, size_t* out);  // 64
    // Unlike the result of CastTypeInfoToTensorInfo, this one is the caller's to release, with
    // ReleaseTensorTypeAndShapeInfo.
    OrtStatus* (*GetTensorTypeAndShape)(const OrtValue* value, OrtTensorTypeAndShapeInfo** out);   // 65
    TAVRINO_ORT_PAD(66, 68);
    OrtStatus* (*CreateCpuMemoryInfo)(int allocatorType, int memoryType, OrtMemoryInfo** out);  // 69
    TAVRINO_ORT_PAD(70, 75);
    OrtStatus* (*AllocatorFree)(OrtAllocator* allocator, void* pointer);             // 76
    TAVRINO_ORT_PAD(77, 77);
    // The default allocator belongs to the library and is not released by the caller.
    OrtStatus* (*GetAllocatorWithDefaultOptions)(OrtAllocator** out);                // 78
    TAVRINO_ORT_PAD(79, 91);
    void (*ReleaseEnv)(OrtEnv*);                                                     // 92
    void (*ReleaseStatus)(OrtStatus*);                                               // 93
    void (*ReleaseMemoryInfo)(OrtMemoryInfo*);                                       // 94
    void (*ReleaseSession)(OrtSession*);                                             // 95
    void (*ReleaseValue)(OrtValue*);                                                 // 96
    void (*ReleaseRunOptions)(OrtRunOptions*);                                       // 97
    void (*ReleaseTypeInfo)(OrtTypeInfo*);                                           // 98
    void (*ReleaseTensorTypeAndShapeInfo)(OrtTensorTypeAndShapeInfo*);               // 99
    void (*ReleaseSessionOptions)(OrtSessionOptions*);                               // 100
    TAVRINO_ORT_PAD(101, 110);
    OrtStatus* (*SessionGetModelMetadata)(const OrtSession* session, OrtModelMetadata** out);  // 111
    TAVRINO_ORT_PAD(112, 115);
    // A key that is absent gives a null out with a successful status, so both need a look. A value
    // found is freed with AllocatorFree.
    OrtStatus* (*ModelMetadataLookupCustomMetadataMap)(const OrtModelMetadata* metadata, OrtAllocator* allocator,
                                                       const char* key, char** out);  // 116
    TAVRINO_ORT_PAD(117, 117);
    void (*ReleaseModelMetadata)(OrtModelMetadata*);                                 // 118
    TAVRINO_ORT_PAD(119, 129);
    OrtStatus* (*AddSessionConfigEntry)(OrtSessionOptions* options, const char* key, const char* value);  // 130
};

#undef TAVRINO_ORT_PAD

} // extern "C"

// Slot n lies at byte 8·n of the library's table. A failure here means the
// declarations drifted from the 1.28 table.
#define TAVRINO_ORT_SLOT(name, index) static_assert(offsetof(OrtApi, name) == (index) * sizeof(void*), #name)
// Fixes the pointer size the slot arithmetic counts on. CreateSession, for one, has to lie at 7 *
// 8 = 56 bytes, which holds only if the pad before it fills slots 4 to 6. An entry taken out of a
// pad needs its own line in this list.
static_assert(sizeof(void*) == 8);
TAVRINO_ORT_SLOT(CreateStatus, 0);
TAVRINO_ORT_SLOT(GetErrorCode, 1);
TAVRINO_ORT_SLOT(GetErrorMessage, 2);
TAVRINO_ORT_SLOT(CreateEnv, 3);
TAVRINO_ORT_SLOT(CreateSession, 7);
TAVRINO_ORT_SLOT(CreateSessionFromArray, 8);
TAVRINO_ORT_SLOT(Run, 9);
TAVRINO_ORT_SLOT(CreateSessionOptions, 10);
TAVRINO_ORT_SLOT(SetSessionExecutionMode, 13);
TAVRINO_ORT_SLOT(EnableCpuMemArena, 18);
TAVRINO_ORT_SLOT(DisableCpuMemArena, 19);
TAVRINO_ORT_SLOT(SetSessionLogSeverityLevel, 22);
TAVRINO_ORT_SLOT(SetSessionGraphOptimizationLevel, 23);
TAVRINO_ORT_SLOT(SetIntraOpNumThreads, 24);
TAVRINO_ORT_SLOT(SetInterOpNumThreads, 25);
TAVRINO_ORT_SLOT(SessionGetInputCount, 30);
TAVRINO_ORT_SLOT(SessionGetOutputCount, 31);
TAVRINO_ORT_SLOT(SessionGetInputTypeInfo, 33);
TAVRINO_ORT_SLOT(SessionGetOutputTypeInfo, 34);
TAVRINO_ORT_SLOT(SessionGetInputName, 36);
TAVRINO_ORT_SLOT(SessionGetOutputName, 37);
TAVRINO_ORT_SLOT(CreateRunOptions, 39);
TAVRINO_ORT_SLOT(RunOptionsSetTerminate, 46);
TAVRINO_ORT_SLOT(RunOptionsUnsetTerminate, 47);
TAVRINO_ORT_SLOT(CreateTensorAsOrtValue, 48);
TAVRINO_ORT_SLOT(CreateTensorWithDataAsOrtValue, 49);
TAVRINO_ORT_SLOT(IsTensor, 50);
TAVRINO_ORT_SLOT(GetTensorMutableData, 51);
TAVRINO_ORT_SLOT(CastTypeInfoToTensorInfo, 55);
TAVRINO_ORT_SLOT(GetOnnxTypeFromTypeInfo, 56);
TAVRINO_ORT_SLOT(GetTensorElementType, 60);
TAVRINO_ORT_SLOT(GetDimensionsCount, 61);
TAVRINO_ORT_SLOT(GetDimensions, 62);
TAVRINO_ORT_SLOT(GetSymbolicDimensions, 63);
TAVRINO_ORT_SLOT(GetTensorShapeElementCount, 64);
TAVRINO_ORT_SLOT(GetTensorTypeAndShape, 65);
TAVRINO_ORT_SLOT(CreateCpuMemoryInfo, 69);
TAVRINO_ORT_SLOT(AllocatorFree, 76);
TAVRINO_ORT_SLOT(GetAllocatorWithDefaultOptions, 78);
TAVRINO_ORT_SLOT(ReleaseEnv, 92);
TAVRINO_ORT_SLOT(ReleaseStatus, 93);
TAVRINO_ORT_SLOT(ReleaseMemoryInfo, 94);
TAVRINO_ORT_SLOT(ReleaseSession, 95);
TAVRINO_ORT_SLOT(ReleaseValue, 96);
TAVRINO_ORT_SLOT(ReleaseRunOptions, 97);
TAVRINO_ORT_SLOT(ReleaseTypeInfo, 98);
TAVRINO_ORT_SLOT(ReleaseTensorTypeAndShapeInfo, 99);
TAVRINO_ORT_SLOT(ReleaseSessionOptions, 100);
TAVRINO_ORT_SLOT(SessionGetModelMetadata, 111);
TAVRINO_ORT_SLOT(ModelMetadataLookupCustomMetadataMap, 116);
TAVRINO_ORT_SLOT(ReleaseModelMetadata, 118);
TAVRINO_ORT_SLOT(AddSessionConfigEntry, 130);
#undef TAVRINO_ORT_SLOT
// The last declared slot is 130, so the prefix is 131 pointers or 1048 bytes long; this also
// catches an entry added at the end without a check.
static_assert(sizeof(OrtApi) == 131 * sizeof(void*));

namespace OnnxRuntime {

// The runtime these declarations describe, and the table version asked for.
inline constexpr const char* expectedVersion = "1.28.2";
// The minor number of expectedVersion; the two change together, along with the slots above.
inline constexpr uint32_t apiVersion = 28;

// Values of the runtime's enums that we pass or read.
inline constexpr int logWarning = 2;
inline constexpr int logFatal = 4;
inline constexpr int graphOptimizeAll = 99;
// This and memTypeDefault are the two arguments of CreateCpuMemoryInfo.
inline constexpr int arenaAllocator = 1;
inline constexpr int memTypeDefault = 0;
// Element types as CreateTensorWithDataAsOrtValue takes them and GetTensorElementType reports
// them; the buffer behind a tensor must match, with 4 bytes for a float and 8 for an int64.
inline constexpr int elementFloat = 1;
inline constexpr int elementInt64 = 7;
inline constexpr int elementBool = 9;

} // namespace OnnxRuntime
