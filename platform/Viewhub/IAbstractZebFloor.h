#pragma once

#include <string>

namespace orvane {

// One floor an elevator controller serves.
class IAbstractZebFloor {
public:
    virtual ~IAbstractZebFloor() {}
    virtual std::string GetGUID() = 0;
    virtual std::string GetName() = 0;
    virtual int GetFloorNo() = 0;
};

// One relay of an elevator controller: its board (a group of 16, from 1), its index on the
// board (1 to 16) and its number, (board - 1) * 16 + index.
class IAbstractZebRelay {
public:
    virtual ~IAbstractZebRelay() {}
    virtual std::string GetGUID() = 0;
    virtual int GetBoardNo() = 0;
    virtual int GetIndexInBoard() = 0;
    virtual int GetRelayNo() = 0;
};

} // namespace orvane
