/*
 * Makes sound files on disk for tests: a 440 Hz sine at a fifth of full scale, as a hand-built
 * 16-bit PCM WAV or as mono Ogg Vorbis through libvorbis, and raw bytes as given. Both sound
 * writers take their values from one sample function, so the same frame holds the same tone before
 * rounding or encoding. No state is kept between calls, and an existing file at the path is
 * overwritten.
 */
#include "tests/engine/audio/TestSounds.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace pd::test {
namespace {

// Sends the low byte first by shifting, so the result is little-endian, as RIFF needs, whatever
// the host order: 0x1234 goes out as 34 12.
void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// The phase is worked out in double and narrowed only at the end, which keeps it accurate at high
// frame numbers.
float Sample(long frame, int frequency) {
    return 0.2f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * static_cast<double>(frame) / frequency));
}

}  // namespace

void WriteWav(const std::filesystem::path& path, double seconds, int frequency, int channels) {
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * frequency));
    const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels) * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own eight bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36, plus the samples.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(frequency));
    Put32(out, static_cast<std::uint32_t>(frequency * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The peak is 0.2 * 32767, cut to 6553, so the cast cannot overflow. The same value goes
        // to each channel.
        const auto s = static_cast<std::int16_t>(Sample(static_cast<long>(i), frequency) * 32767.0f);
        for (int c = 0; c < channels; ++c) Put16(out, static_cast<std::uint16_t>(s));
    }
}

bool WriteOgg(const std::filesystem::path& path, double seconds, int frequency) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, frequency, 0.3f) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    std::ofstream out(path, std::ios::binary);
    auto writePage = [&](const ogg_page& og) {
        out.write(reinterpret_cast<const char*>(og.header), og.header_len);
        out.write(reinterpret_cast<const char*>(og.body), og.body_len);
    };

    ogg_packet header, comments, codes;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codes);
    // Flushing forces the three header packets out before any audio, so that the audio starts on a
    // fresh page, as Vorbis in Ogg requires.
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) writePage(og);

    const long frames = std::lround(seconds * frequency);
    long done = 0;
    bool eos = false;
    while (!eos) {
        const long n = std::min<long>(1024, frames - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i) buf[0][i] = Sample(done + i, frequency);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            // A count of zero tells the encoder that the input has ended. It then marks its last
            // packet, and the page carrying that mark is the one thing that ends the outer loop.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    writePage(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    // The encoder state refers to vi, so vi is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return static_cast<bool>(out);
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace pd::test
