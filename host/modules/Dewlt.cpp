// The run-time ID-photo decoder the host ships beside its program. dewlt(path) reads the
// encoded photo of an identity card from the file at path and writes the picture as a
// 24-bit bitmap under the same name with the extension ".bmp"; 1 on success, 0 otherwise.
// The simulated cards carry their photos as baseline JPEG, decoded with libjpeg.
#include <csetjmp>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr long kMaxInputBytes = 1 << 20;
constexpr unsigned kMaxSide = 4096;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void OnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void Silence(j_common_ptr, int) {}
void SilenceMessage(j_common_ptr) {}

bool ReadAll(const char* path, std::vector<unsigned char>& bytes)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size > 0 && size <= kMaxInputBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

// RGB rows top-down; false for anything libjpeg refuses.
bool Decode(const std::vector<unsigned char>& input, std::vector<unsigned char>& rgb, unsigned& width, unsigned& height)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = Silence;
    errors.base.output_message = SilenceMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, input.data(), static_cast<unsigned long>(input.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
        info.image_width > kMaxSide || info.image_height > kMaxSide ||
        (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
         info.jpeg_color_space != JCS_RGB)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = info.output_width;
    height = info.output_height;
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &rgb[static_cast<size_t>(info.output_scanline) * width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

void Put(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteBitmap(const std::string& path, const std::vector<unsigned char>& rgb, unsigned width, unsigned height)
{
    const uint32_t stride = (width * 3 + 3) & ~3u;
    const uint32_t pixels = stride * height;
    std::string out;
    out.reserve(54 + pixels);
    out += "BM";
    Put(out, 54 + pixels, 4);
    Put(out, 0, 4);
    Put(out, 54, 4);
    Put(out, 40, 4);
    Put(out, width, 4);
    Put(out, height, 4); // bottom-up rows
    Put(out, 1, 2);
    Put(out, 24, 2);
    Put(out, 0, 4);
    Put(out, pixels, 4);
    Put(out, 2835, 4);
    Put(out, 2835, 4);
    Put(out, 0, 4);
    Put(out, 0, 4);
    for (unsigned y = height; y-- > 0;) {
        const unsigned char* row = &rgb[static_cast<size_t>(y) * width * 3];
        for (unsigned x = 0; x < width; ++x) {
            out.push_back(static_cast<char>(row[3 * x + 2]));
            out.push_back(static_cast<char>(row[3 * x + 1]));
            out.push_back(static_cast<char>(row[3 * x]));
        }
        out.append(stride - width * 3, '\0');
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int dewlt(const char* path)
{
    if (!path || !*path)
        return 0;
    std::string target(path);
    const size_t slash = target.find_last_of("/\\");
    const size_t dot = target.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        target.erase(dot);
    target += ".bmp";
    std::vector<unsigned char> input;
    std::vector<unsigned char> rgb;
    unsigned width = 0;
    unsigned height = 0;
    if (!ReadAll(path, input) || !Decode(input, rgb, width, height))
        return 0;
    if (!WriteBitmap(target, rgb, width, height)) {
        std::remove(target.c_str());
        return 0;
    }
    return 1;
}
