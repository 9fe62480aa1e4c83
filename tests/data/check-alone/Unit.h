// The unit Volume.cpp counts in; the record's test empties it to show that a
// change to a header has the files that include it parsed again.
constexpr int kUnit = 1;
