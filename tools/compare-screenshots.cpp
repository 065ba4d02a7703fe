// Compares two folders of screenshots, moment by moment: for each PNG in the first folder
// with a namesake in the second, the fraction of pixels that changed (some channel moved by
// more than the threshold) and the mean change per channel. A measurement, not a test.
//
//     compare-screenshots BEFORE_DIR AFTER_DIR [THRESHOLD=8]
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BEFORE_DIR AFTER_DIR [THRESHOLD]\n", argv[0]);
        return 2;
    }
    const int threshold = argc > 3 ? std::atoi(argv[3]) : 8;
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(argv[1]))
        if (entry.path().extension() == ".png")
            names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    long long changedAll = 0, pixelsAll = 0;
    for (const fs::path& name : names) {
        const fs::path after = fs::path(argv[2]) / name;
        int w0 = 0, h0 = 0, w1 = 0, h1 = 0, n = 0;
        unsigned char* a = stbi_load((fs::path(argv[1]) / name).string().c_str(), &w0, &h0, &n, 3);
        unsigned char* b = fs::exists(after) ? stbi_load(after.string().c_str(), &w1, &h1, &n, 3) : nullptr;
        if (!a || !b || w0 != w1 || h0 != h1) {
            std::printf("%-24s missing or of another size\n", name.string().c_str());
            stbi_image_free(a);
            stbi_image_free(b);
            continue;
        }
        const long long pixels = static_cast<long long>(w0) * h0;
        long long changed = 0;
        double sum = 0.0;
        for (long long i = 0; i < pixels; ++i) {
            int most = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(static_cast<int>(a[i * 3 + c]) - static_cast<int>(b[i * 3 + c]));
                most = std::max(most, d);
                sum += d;
            }
            changed += most > threshold;
        }
        std::printf("%-24s %7.3f %% of pixels changed, mean change %.2f of 255\n", name.string().c_str(),
                    100.0 * static_cast<double>(changed) / static_cast<double>(pixels), sum / static_cast<double>(pixels * 3));
        changedAll += changed;
        pixelsAll += pixels;
        stbi_image_free(a);
        stbi_image_free(b);
    }
    if (pixelsAll > 0)
        std::printf("%-24s %7.3f %% of pixels changed (threshold %d)\n", "all", 100.0 * static_cast<double>(changedAll) / static_cast<double>(pixelsAll), threshold);
    return 0;
}
