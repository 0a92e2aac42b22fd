/*
 * Puts wrappers in place of the process's malloc family; they pass each request to glibc and,
 * while counting is on, keep a running total of held bytes and its peak. Allocations are added
 * once they succeed and frees subtracted beforehand; beginnen zeroes both figures and beenden
 * returns the peak.
 */
#include "tools/dbfbench/zaehlspeicher.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <malloc.h>

// glibc's own allocator under its exported names; the functions below take the place of
// malloc and its relatives for every library of the process and pass on to it.
extern "C" {
void *__libc_malloc(size_t n);
void __libc_free(void *p);
void *__libc_realloc(void *p, size_t n);
void *__libc_calloc(size_t n, size_t groesse);
void *__libc_memalign(size_t ausrichtung, size_t n);
void *__libc_valloc(size_t n);
void *__libc_pvalloc(size_t n);
}

namespace {

std::atomic<bool> g_an{false};
std::atomic<long long> g_gehalten{0};
std::atomic<long long> g_spitze{0};

void dazu(void *p)
{
    if (!p || !g_an.load(std::memory_order_relaxed))
        return;
    const auto n = static_cast<long long>(malloc_usable_size(p));
    const long long jetzt = g_gehalten.fetch_add(n) + n;
    // A failed exchange reloads s, so the loop ends once another thread has stored a peak at least
    // as high.
    long long s = g_spitze.load(std::memory_order_relaxed);
    while (jetzt > s && !g_spitze.compare_exchange_weak(s, jetzt))
        ;
}

// Must run before the block is released, as its size is read from it. Freeing blocks older than
// beginnen can take the total below zero: it is a net change.
void weg(void *p)
{
    if (p && g_an.load(std::memory_order_relaxed))
        g_gehalten.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
}

} // namespace

void ZaehlSpeicher::beginnen()
{
    g_gehalten.store(0);
    g_spitze.store(0);
    g_an.store(true);
}

long long ZaehlSpeicher::beenden()
{
    g_an.store(false);
    return g_spitze.load();
}

extern "C" {

void *malloc(size_t n)
{
    void *p = __libc_malloc(n);
    dazu(p);
    return p;
}

void free(void *p)
{
    weg(p);
    __libc_free(p);
}

void *calloc(size_t n, size_t groesse)
{
    void *p = __libc_calloc(n, groesse);
    dazu(p);
    return p;
}

void *realloc(void *p, size_t n)
{
    // Read now, because p may be gone after the call.
    const size_t vorher = p && g_an.load(std::memory_order_relaxed) ? malloc_usable_size(p) : 0;
    void *q = __libc_realloc(p, n);
    // On failure the old block survives and stays counted. Growing from 24 to 40 usable bytes
    // subtracts 24, then adds 40.
    if (q || n == 0) {
        g_gehalten.fetch_sub(static_cast<long long>(vorher));
        dazu(q);
    }
    return q;
}

void *reallocarray(void *p, size_t n, size_t groesse)
{
    if (groesse && n > SIZE_MAX / groesse) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, n * groesse);
}

void *memalign(size_t ausrichtung, size_t n)
{
    void *p = __libc_memalign(ausrichtung, n);
    dazu(p);
    return p;
}

void *aligned_alloc(size_t ausrichtung, size_t n)
{
    return memalign(ausrichtung, n);
}

int posix_memalign(void **ziel, size_t ausrichtung, size_t n)
{
    // With 8-byte pointers, 24 passes the first test but fails the second: 24 & 23 is 16.
    if (ausrichtung % sizeof(void *) != 0 || (ausrichtung & (ausrichtung - 1)) != 0)
        return EINVAL;
    void *p = memalign(ausrichtung, n);
    if (!p)
        return ENOMEM;
    *ziel = p;
    return 0;
}

void *valloc(size_t n)
{
    void *p = __libc_valloc(n);
    dazu(p);
    return p;
}

void *pvalloc(size_t n)
{
    void *p = __libc_pvalloc(n);
    dazu(p);
    return p;
}
}
