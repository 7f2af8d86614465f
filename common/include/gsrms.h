/* The interface of GSRMSDll, the image-quality assessment library that the device library loads
 * from the folder named in dov_rms.ini. Every function may be called from several threads at once.
 */
#pragma once

#include <stdint.h>

#ifdef _WIN32
#define RMS_CALL __cdecl
#define RMS_API
#else
#define RMS_CALL
#define RMS_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The head of an image given to RMSIqaMem. The pixels follow it, top row first, without padding. */
typedef struct RMS_IMAGE {
    int32_t width;
    int32_t height;
    uint16_t bits; /* 8 or 24 */
    uint16_t unused;
    uint32_t reserved[2];
} RMS_IMAGE;

/* Starts the service. The first and last arguments are 0. Returns 0 when it did not start. */
RMS_API int32_t RMS_CALL RMSInit(int32_t reserved1, const char* settingsFile, int32_t reserved2);

/* Assess one document's images. RMSIqaMem takes two RMS_IMAGE blocks, either of which may be NULL,
 * and keeps neither. They return 0 for a refusal. */
RMS_API int32_t RMS_CALL RMSIqa(void* first, void* second);
RMS_API int32_t RMS_CALL RMSIqaMem(void* front, void* rear);

/* Record an event. The last two arguments of RMSLogExt are 0. They return 0 on failure. */
RMS_API int32_t RMS_CALL RMSLog(uint32_t category, uint32_t event, uint32_t value1,
                                uint32_t value2);
RMS_API int32_t RMS_CALL RMSLogExt(uint32_t category, uint32_t event, uint32_t value1,
                                   uint32_t value2, const char* text1, const char* text2,
                                   uint32_t reserved1, uint32_t reserved2);

#ifdef __cplusplus
}

static_assert(sizeof(RMS_IMAGE) == 20);
#endif
