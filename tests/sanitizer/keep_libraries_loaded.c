/* Preloaded into every process of a sanitizer test run (never built
 * otherwise). Libraries stay mapped until the process ends: Mesa's driver,
 * libGLX_mesa and libdbus are closed by SDL before exit, and the leak check
 * at exit then finds their lasting allocations with their owner gone and
 * their frames unnamed. Kept loaded, what they still hold stays reachable,
 * and what a library truly leaks is reported under its own name. */
int dlclose(void *handle)
{
    (void)handle;
    return 0;
}
