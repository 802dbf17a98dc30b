/*
 * Encodes mono float samples through FFmpeg into a temporary MPEG-4 file and reads that back, or
 * writes a WAV directly in memory. encode tries m4a first and falls back to wav on an empty
 * result, so an AAC failure does not lose the segment. m4a checks the ranges before writeAac
 * narrows them, and the temporary file's guard covers each return after the path is chosen.
 */
#include "audio/AudioEncoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace {

void putU16(QByteArray& out, uint16_t v)
{
    out.append(char(v & 0xFF)).append(char(v >> 8));
}

// Lowest byte first, as RIFF requires, whatever the byte order of the machine.
void putU32(QByteArray& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// Removes the file when it goes out of scope, whatever happened.
struct TemporaryFile {
    QString path;
    ~TemporaryFile() { QFile::remove(path); }
};

// Writes the samples as AAC into an MPEG-4 file; false on any failure.
bool writeAac(const std::vector<float>& samples, int rate, int bitRate, const QByteArray& path)
{
    // The encoder's statistics lines are of no use to an operator.
    static std::once_flag quiet;
    // The log level is global to FFmpeg, so it is set once, even when several threads encode.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec)
        return false;

    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "ipod", path.constData()) < 0 || !format)
        return false;
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool opened = false;
    bool ok = false;

    // Moves finished packets from the encoder to the file. One frame may yield no packet or
    // several, so it loops until the encoder asks for more input or, while flushing, reports its
    // end; both count as success.
    auto drain = [&](bool flushing) {
        for (;;) {
            const int got = avcodec_receive_packet(encoder, packet);
            if (got == AVERROR(EAGAIN) || (flushing && got == AVERROR_EOF))
                return true;
            if (got < 0)
                return false;
            packet->stream_index = 0;
            // The muxer may replace the suggested stream time base when it writes the header, so
            // packet times are converted from the encoder's units here.
            av_packet_rescale_ts(packet, encoder->time_base, format->streams[0]->time_base);
            const int written = av_interleaved_write_frame(format, packet);
            av_packet_unref(packet);
            if (written < 0)
                return false;
        }
    };

    // A break anywhere in this block leaves ok false and lands in the shared cleanup below, which
    // copes with pointers that are still null.
    do {
        if (!encoder || !frame || !packet)
            break;
        encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
        encoder->sample_rate = rate;
        encoder->bit_rate = bitRate;
        av_channel_layout_default(&encoder->ch_layout, 1);
        encoder->time_base = AVRational{1, rate};
        // The container stores the codec configuration in its header, not in the packets. The flag
        // must be set before the encoder opens to take effect.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // The fast coder takes a fifth of the default one's time for a few per cent more bytes.
        av_opt_set(encoder->priv_data, "aac_coder", "fast", 0);
        if (avcodec_open2(encoder, codec, nullptr) < 0)
            break;

        AVStream* stream = avformat_new_stream(format, nullptr);
        if (!stream || avcodec_parameters_from_context(stream->codecpar, encoder) < 0)
            break;
        stream->time_base = encoder->time_base;
        if (avio_open(&format->pb, path.constData(), AVIO_FLAG_WRITE) < 0)
            break;
        opened = true;
        if (avformat_write_header(format, nullptr) < 0)
            break;

        const int frameSize = encoder->frame_size > 0 ? encoder->frame_size : 1024;
        bool failed = false;
        // 2500 samples with a frame size of 1024 go in as 1024, 1024 and 452; the encoder accepts
        // a short frame only as the last one.
        for (size_t at = 0; at < samples.size() && !failed; at += size_t(frameSize)) {
            const int count = int(std::min(samples.size() - at, size_t(frameSize)));
            // The encoder may still hold a reference to the previous samples, so the frame lets go
            // of them and gets a new buffer each round.
            av_frame_unref(frame);
            frame->format = AV_SAMPLE_FMT_FLTP;
            frame->sample_rate = rate;
            frame->nb_samples = count;
            av_channel_layout_default(&frame->ch_layout, 1);
            if (av_frame_get_buffer(frame, 0) < 0) {
                failed = true;
                break;
            }
            std::memcpy(frame->data[0], samples.data() + at, size_t(count) * sizeof(float));
            // With a time base of 1/rate the sample index is the timestamp: index 1024 at 16000 Hz
            // is 0.064 s.
            frame->pts = int64_t(at);
            if (avcodec_send_frame(encoder, frame) < 0 || !drain(false))
                failed = true;
        }
        // A null frame tells the encoder that the input has ended. The packets it still holds must
        // be drained before the trailer, or the end of the sound is lost.
        if (failed || avcodec_send_frame(encoder, nullptr) < 0 || !drain(true))
            break;
        if (av_write_trailer(format) < 0)
            break;
        ok = true;
    } while (false);

    // Freeing the format context does not close the file, so it is closed here first; m4a reads it
    // only after this function returns.
    if (opened)
        avio_closep(&format->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    avformat_free_context(format);
    return ok;
}

} // namespace

namespace AudioEncoder {

std::optional<Encoded> encode(const std::vector<float>& samples, double sampleRate)
{
    if (samples.empty())
        return std::nullopt;
    if (auto aac = m4a(samples, sampleRate, 32000))
        return Encoded{*aac, QStringLiteral("m4a")};
    return Encoded{wav(samples, int(sampleRate)), QStringLiteral("wav")};
}

std::optional<QByteArray> acceptEncodedFile(const QByteArray& bytes)
{
    if (bytes.size() <= 100)
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> m4a(const std::vector<float>& samples, double sampleRate, int bitRate)
{
    // Written as !(sampleRate >= 1), the test also refuses NaN; with the upper bound it keeps the
    // conversion to int defined.
    if (samples.empty() || samples.size() > size_t(UINT32_MAX) || !(sampleRate >= 1) || sampleRate > INT_MAX
        || bitRate <= 0)
        return std::nullopt;
    const int rate = int(sampleRate);

    // The temporary folder must exist: an empty answer would mean the current folder.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return std::nullopt;
    TemporaryFile temporary{QDir(folder).filePath(
        QStringLiteral("kt-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".m4a"))};
    if (!writeAac(samples, rate, bitRate, QFile::encodeName(temporary.path)))
        return std::nullopt;
    // Declared after the temporary file's guard and therefore destroyed before it: the file is
    // closed by the time it is removed.
    QFile file(temporary.path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return acceptEncodedFile(bytes);
}

QByteArray wav(const std::vector<float>& samples, int sampleRate)
{
    const uint32_t n = uint32_t(samples.size());
    QByteArray out;
    out.reserve(int(44 + 2 * samples.size()));
    out.append("RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes. For 16000 samples the data takes 32000
    // bytes, this field holds 32036 and the whole file has 32044.
    putU32(out, 36 + 2 * n);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    putU32(out, 16);
    putU16(out, 1);
    putU16(out, 1);
    putU32(out, uint32_t(sampleRate));
    putU32(out, uint32_t(sampleRate) * 2);
    putU16(out, 2);
    putU16(out, 16);
    out.append("data", 4);
    putU32(out, 2 * n);
    for (float x : samples) {
        // 32767 at 1 and above; never -32768. NaN counts as silence.
        const float clipped = x >= 1.0f ? 1.0f : std::max(x, -1.0f);
        // Truncation goes toward zero: 0.5 gives 16383.5 and is stored as 16383, and -2 is clipped
        // to -1 and stored as -32767. NaN passes through the clipping, so it is caught before the
        // integer conversion, which is undefined for it.
        const int16_t v = std::isnan(x) ? 0 : int16_t(std::trunc(clipped * 32767.0f));
        putU16(out, uint16_t(v));
    }
    return out;
}

} // namespace AudioEncoder
