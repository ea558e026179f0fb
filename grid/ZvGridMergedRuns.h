#pragma once
// With AutoColumnMerge the listed columns' runs of equal texts are laid anew
// over the rows as a step leaves them, as after a sort: a run merged before
// rows hid, showed, moved, came in or went would cover another record, and a
// row taken away would carry a piece of it off. Held around such a step: the
// runs are split when it starts and merged when it ends. Steps inside steps
// hold one each; the outermost lays the runs last.

class TZvStringGrid;

class TZvListedMergesRelaid {
public:
    explicit TZvListedMergesRelaid(TZvStringGrid& Grid);
    ~TZvListedMergesRelaid();
    TZvListedMergesRelaid(const TZvListedMergesRelaid&) = delete;
    TZvListedMergesRelaid& operator=(const TZvListedMergesRelaid&) = delete;

private:
    void Split();

    TZvStringGrid& FGrid;
    bool FActive;
};
