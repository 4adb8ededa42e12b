#include "Log.h"

#include "Quarvik_C_dll.h"

#include <cstdio>

namespace quarvik {
namespace {

constexpr const char* kLogFile = "log.txt";
constexpr const char* kStars = "********************************************";

} // namespace

void log_line(const char* message)
{
    // "r+" neither creates nor empties: a log that was never started stays absent.
    std::FILE* file = std::fopen(kLogFile, "r+");
    if (!file)
        return;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        std::fputs(message, file);
        std::fputc('\n', file);
    }
    std::fclose(file);
}

void log_format(const char* format, int value)
{
    char text[256];
    std::snprintf(text, sizeof text, format, value);
    log_line(text);
}

} // namespace quarvik

extern "C" QuarvikTruth DozovLOG(void)
{
    if (std::FILE* file = std::fopen(quarvik::kLogFile, "w")) {
        std::fprintf(file, "%s\n", quarvik::kStars);
        std::fprintf(file, "<<<<<<<<<<<<<<<<TORVAL ENGINE>>>>>>>>>>>>>>>\n");
        std::fprintf(file, "%s\n", quarvik::kStars);
        std::fprintf(file, "Quarvik collision library - session log\n");
        std::fprintf(file, "%s\n\n", quarvik::kStars);
        std::fclose(file);
    }
    quarvik::log_line(">>>Inicializijem TORVAL ENGINE DLL pre Linux");
    quarvik::log_line(" ");
    return 1;
}
