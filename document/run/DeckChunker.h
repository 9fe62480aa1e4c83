#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// Turns the deck buffer into the writes of the input relay: carriage returns are
// dropped, every line goes out with CR LF in one write, and a line longer than 299
// characters is sent as 299-byte pieces without line end before its remainder. The
// calculation program therefore sees every line whole, ended by CR LF. A last line
// without line feed still gets its CR LF; an empty deck gives no write.
class DeckChunker
{
public:
    static constexpr qsizetype MaxChunk = 299;

    static std::vector<QByteArray> Chunks(QByteArrayView deck);
};
