// Quarvik_C_dll: the collision library blix loads at start-up.
//
// Twelve plain C exports. Every argument is passed by address, truth results
// are one byte (1 yes, 0 no). The stores are process-wide and unguarded: call
// from one thread only. This header only declares the exports and their
// pointer types; blix binds them at run time and never links the library.
#ifndef QUARVIK_C_DLL_H
#define QUARVIK_C_DLL_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(QUARVIK_BUILDING)
#define QUARVIK_API __attribute__((visibility("default")))
#else
#define QUARVIK_API
#endif

typedef struct QuarvikVector {
    float x, y, z;
} QuarvikVector;

typedef unsigned char QuarvikTruth;

// Starts "log.txt" in the working folder afresh with its banner.
QUARVIK_API QuarvikTruth DozovLOG(void);

// Triangle database: capacity truncated toward zero; earlier records dropped.
QUARVIK_API QuarvikTruth DatabazaVertexovSET(const float* capacity);
QUARVIK_API QuarvikTruth DatabazaVertexovADD(const QuarvikVector* a, const QuarvikVector* b, const QuarvikVector* c);
QUARVIK_API QuarvikTruth DatabazaVertexovKolizia(const QuarvikVector* start, const QuarvikVector* end);
QUARVIK_API QuarvikTruth Kolizia(const QuarvikVector* a, const QuarvikVector* b, const QuarvikVector* c,
                                 const QuarvikVector* start, const QuarvikVector* end);

// Box database: boxes are (low corner, high corner); the first box hit wins.
QUARVIK_API QuarvikTruth DatabazaBBoxuSET(const float* capacity);
QUARVIK_API QuarvikTruth DatabazaBBoxuADD(const QuarvikVector* low, const QuarvikVector* high);
QUARVIK_API QuarvikTruth DatabazaBBoxuDetekcia(const QuarvikVector* point, const float* radius);
QUARVIK_API float DatabazaBBoxuMinY(void);
QUARVIK_API float DatabazaBBoxuMaxY(void);

// result = centre + radius * (cos a, 0, -sin a); angle in radians.
QUARVIK_API void Rotacia_Okolo_Y(QuarvikVector* result, const QuarvikVector* centre, const float* radius,
                                 const float* angle);

// result[i][j] = (1 - t) * first[i][j] + t * second[i][j] over count records of
// eight floats. result may be first or second. The last two addresses are unused.
QUARVIK_API QuarvikTruth AnimateLinearDLL(float* result, const float* first, const float* second, const int* count,
                                          const float* factor, const void* unused1, const void* unused2);

typedef QuarvikTruth (*DozovLOG_fn)(void);
typedef QuarvikTruth (*DatabazaVertexovSET_fn)(const float*);
typedef QuarvikTruth (*DatabazaVertexovADD_fn)(const QuarvikVector*, const QuarvikVector*, const QuarvikVector*);
typedef QuarvikTruth (*DatabazaVertexovKolizia_fn)(const QuarvikVector*, const QuarvikVector*);
typedef QuarvikTruth (*Kolizia_fn)(const QuarvikVector*, const QuarvikVector*, const QuarvikVector*,
                                   const QuarvikVector*, const QuarvikVector*);
typedef QuarvikTruth (*DatabazaBBoxuSET_fn)(const float*);
typedef QuarvikTruth (*DatabazaBBoxuADD_fn)(const QuarvikVector*, const QuarvikVector*);
typedef QuarvikTruth (*DatabazaBBoxuDetekcia_fn)(const QuarvikVector*, const float*);
typedef float (*DatabazaBBoxuMinY_fn)(void);
typedef float (*DatabazaBBoxuMaxY_fn)(void);
typedef void (*Rotacia_Okolo_Y_fn)(QuarvikVector*, const QuarvikVector*, const float*, const float*);
typedef QuarvikTruth (*AnimateLinearDLL_fn)(float*, const float*, const float*, const int*, const float*,
                                            const void*, const void*);

#ifdef __cplusplus
}
#endif

#endif
