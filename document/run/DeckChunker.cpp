#include "document/run/DeckChunker.h"

std::vector<QByteArray> DeckChunker::Chunks(QByteArrayView deck)
{
    std::vector<QByteArray> chunks;
    QByteArray pending;
    bool lineOpen = false; // part of the current line already written as a piece
    for (const char c : deck) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            chunks.push_back(pending + "\r\n");
            pending.clear();
            lineOpen = false;
            continue;
        }
        pending.append(c);
        if (pending.size() == MaxChunk) {
            chunks.push_back(pending);
            pending.clear();
            lineOpen = true;
        }
    }
    if (!pending.isEmpty() || lineOpen)
        chunks.push_back(pending + "\r\n");
    return chunks;
}
