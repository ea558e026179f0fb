#pragma once
// What every grid service shares: the grid it serves, made with it on first use
// and never copied. A service keeps its state private and owns the bodies of
// its operations; the grid's members of that service are one-line forwarders.
// A service reaches the grid through the grid's public members (and the few
// internal ones the grid names for it): no service header opens its private
// part to the grid or to another class, and the grid opens its own to none of
// them.

class TZvStringGrid;

class TZvGridService {
public:
    explicit TZvGridService(TZvStringGrid* AGrid) : FGrid(AGrid) {}
    TZvGridService(const TZvGridService&) = delete;
    TZvGridService& operator=(const TZvGridService&) = delete;

protected:
    ~TZvGridService() = default;
    TZvStringGrid* const FGrid;
};

// Raises EZvGridError "<What> is not built yet". Every operation of a service
// that later work builds says so through this, instead of doing nothing; the
// file of each service lists its unbuilt operations at its top.
[[noreturn]] void NotBuilt(const char* What);
