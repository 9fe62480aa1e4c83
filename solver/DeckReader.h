#pragma once

#include "Deck.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace solver {

// Outcome of reading a deck: the deck, or the 1-based line where reading failed and why.
struct DeckResult
{
    bool ok = false;
    Deck deck;
    int line = 0;
    std::string message;
};

// Strict reader of the whole deck grammar: header, OPTIO (with the thrust sub-deck), PROFIL,
// SOIL, WATER, LOADS, TIES, EQUAKE, LIMITS, RINFO, the search sections, the given surfaces and
// the wall boxes, closed by END. Every count is checked against the lines left before anything
// is allocated; a deck without END is refused.
class DeckReader
{
public:
    static DeckResult read(std::string_view text);

private:
    explicit DeckReader(std::string_view text);

    void readDeck(Deck& deck);
    void readOptions(Deck& deck);
    void readKindOptions(Deck& deck);
    void readSectionStart(DeckSection& section);
    void readProfile(DeckSection& section);
    void readSoils(DeckSection& section);
    void readWater(DeckSection& section);
    void readLimits(DeckSection& section);
    void readThrustDeck(Deck& deck);
    bool readOptionalSection(Deck& deck, std::string_view keyword);
    void readLoads(Deck& deck);
    void readTies(Deck& deck);
    void readQuake(Deck& deck);
    void readReinforcements(Deck& deck);
    void readSearch(Deck& deck, SearchKind kind, bool zeroLine);
    void readSurface(Deck& deck, bool circular);
    void readBlock(Deck& deck, bool second);
    void checkSoilNumbers(const DeckSection& section) const;

    std::string_view next(const char* what);
    std::string_view peek() const;
    bool atEnd() const { return m_Pos >= m_Lines.size(); }
    void expect(std::string_view keyword);
    std::vector<std::string_view> fields(std::string_view line, std::size_t count,
                                         const char* what);
    std::vector<double> numbers(std::size_t count, const char* what);
    double number(std::string_view token, const char* what);
    int integer(std::string_view token, const char* what);
    int count(std::string_view token, std::size_t linesPerItem, const char* what);
    [[noreturn]] void fail(const std::string& message) const;

    std::vector<std::string_view> m_Lines;
    std::size_t m_Pos = 0;
    long long m_Trials = 0; // trial surfaces of all search sections so far
};

} // namespace solver
