// The triangle database: records appended in order, scanned linearly.
#include "Geometry.h"
#include "Log.h"

#include <memory>
#include <new>

namespace {

// One stored triangle, with its corners copied by value when it is added.
struct Triangle {
    QuarvikVector a, b, c;
};

// count never exceeds capacity, and capacity is the number of records actually allocated.
struct TriangleDatabase {
    std::unique_ptr<Triangle[]> records;
    int count = 0;
    int capacity = 0;
};

TriangleDatabase triangles;

} // namespace

extern "C" QuarvikTruth DatabazaVertexovSET(const float* capacity)
{
    int wanted = quarvik::capacity_from_float(*capacity);
    triangles.records.reset();
    triangles.count = 0;
    if (wanted > 0) {
        // If allocation fails, capacity is set to 0, so every later ADD is refused and logged.
        triangles.records.reset(new (std::nothrow) Triangle[static_cast<std::size_t>(wanted)]);
        if (!triangles.records)
            wanted = 0;
    }
    triangles.capacity = wanted;
    quarvik::log_line("Nastavujem databazu trojuholnikov ... ");
    quarvik::log_format("Vrchol zasobnika %i", wanted);
    return 1;
}

extern "C" QuarvikTruth DatabazaVertexovADD(const QuarvikVector* a, const QuarvikVector* b, const QuarvikVector* c)
{
    // When the store is full, the triangle is not stored, a warning is logged, and 0 is returned.
    if (triangles.count >= triangles.capacity) {
        quarvik::log_line("!!! Pozor , bol prekroceny zasobnik Trojuholnikov !!!");
        return 0;
    }
    triangles.records[triangles.count++] = Triangle{*a, *b, *c};
    return 1;
}

extern "C" QuarvikTruth DatabazaVertexovKolizia(const QuarvikVector* start, const QuarvikVector* end)
{
    // The triangles are scanned in the order they were added, stopping at the first crossing. An
    // empty store returns 0.
    for (int i = 0; i < triangles.count; ++i) {
        const Triangle& t = triangles.records[i];
        if (quarvik::segment_crosses_triangle(t.a, t.b, t.c, *start, *end))
            return 1;
    }
    return 0;
}
