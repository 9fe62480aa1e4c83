#pragma once

// The state of the program's single progress bar: a range, a position and a
// step, kept between calls. Stepping past the end wraps to the start, as the
// progress operations of the application promise.
class ProgressState
{
public:
    // Range 0 to n (n below 0 counts as 0); the position is kept inside it.
    void setRange(int n);
    void setPos(int pos);
    void setStep(int step) { m_step = step; }
    // Advances by the step; past the end (or before the start) it wraps.
    void stepIt();

    int minimum() const { return 0; }
    int maximum() const { return m_max; }
    int pos() const { return m_pos; }
    int step() const { return m_step; }

private:
    int m_max = 100;
    int m_pos = 0;
    int m_step = 10;
};
