// libFuzzer harness for the audience server's request-head handling: the
// incremental head buffer (fed in pieces of varying size) and the parser.
// Built and run by tests/fuzz/run-request-head-fuzz.sh; not part of CI.
#include "audience/RequestHead.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the piece size, so that heads arrive split anywhere.
    const qsizetype piece = 1 + data[0] % 64;
    const QByteArrayView input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    HeadBuffer buffer;
    qsizetype fed = 0;
    while (fed < input.size() && buffer.state() == HeadBuffer::State::NeedMore) {
        const qsizetype n = std::min(piece, input.size() - fed);
        buffer.append(input.sliced(fed, n));
        fed += n;
    }
    if (buffer.state() == HeadBuffer::State::Complete) {
        const QByteArray& head = buffer.head();
        // The head is exactly the bytes before the first blank line.
        if (!input.startsWith(head) || input.sliced(head.size()).first(4) != "\r\n\r\n"
            || head.contains("\r\n\r\n"))
            std::abort();
        const RequestHead parsed = RequestHead::parse(head);
        // A refused method carries nothing further.
        if (!parsed.isGet && (!parsed.headers.isEmpty() || !parsed.query.empty()))
            std::abort();
        (void)parsed.offeredKey();
    } else if (buffer.state() == HeadBuffer::State::TooLong) {
        if (fed <= RequestHead::maxBytes)
            std::abort();
    }
    // The target parser on its own, on arbitrary bytes.
    (void)RequestHead::parseTarget(input);
    return 0;
}
