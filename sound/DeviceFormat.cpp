/*
 * Reads the header Windows gives for a device into a MixFormat: the format tag comes from the
 * header or, in the extensible form, from the subtype, and is accepted only when tag, sample width
 * and frame size agree.
 */
#include "sound/DeviceFormat.h"

#include <cstring>

namespace sound {
namespace {

// The subtype GUIDs of WAVE_FORMAT_EXTENSIBLE are the old format tags in a
// fixed frame: {tag-0000-0010-8000-00aa00389b71}.
std::optional<WORD> tagOfSubtype(const GUID& g) {
    static constexpr unsigned char tail[8] = {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
    if (g.Data1 > 0xffff || g.Data2 != 0 || g.Data3 != 0x0010 || std::memcmp(g.Data4, tail, 8) != 0) return std::nullopt;
    return static_cast<WORD>(g.Data1);
}

}  // namespace

std::optional<MixFormat> mixFormatOf(const WAVEFORMATEX& w) {
    std::optional<WORD> tag = w.wFormatTag;
    if (w.wFormatTag == WAVE_FORMAT_EXTENSIBLE) {
        // cbSize counts the bytes after the plain header; with fewer than the extension needs, the
        // cast below would read past them.
        if (w.cbSize < sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX)) return std::nullopt;
        const auto& ext = reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(w);
        // 24 valid bits in a 32-bit sample, for one, are refused.
        if (ext.Samples.wValidBitsPerSample != w.wBitsPerSample) return std::nullopt;
        tag = tagOfSubtype(ext.SubFormat);
    }
    if (!tag || w.nChannels == 0 || w.nSamplesPerSec == 0) return std::nullopt;
    MixFormat f{static_cast<int>(w.nSamplesPerSec), w.nChannels, MixFormat::Sample::Int16};
    if (*tag == WAVE_FORMAT_IEEE_FLOAT && w.wBitsPerSample == 32)
        f.sample = MixFormat::Sample::Float32;
    else if (*tag != WAVE_FORMAT_PCM || w.wBitsPerSample != 16)
        return std::nullopt;
    // Frames must be packed: stereo floats take 8 bytes.
    if (w.nBlockAlign != f.frameBytes()) return std::nullopt;
    return f;
}

}  // namespace sound
