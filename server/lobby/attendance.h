#pragma once

// The daily attendance board: one claim a calendar day (the server's, by its clock), each paying
// the reward of the next cell of the board; the cells run in cycles.

#include "server/store/store.h"
#include "server/util/time_zone.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

namespace holdem::server {

class Clock;

// What the sign-in answer says of today: "Attendance" and "Attendance_Count".
struct AttendanceToday {
    bool claimable = false; // today is not claimed yet
    int cell = 0;           // days claimed before today in the current cycle
};

class AttendanceBoard {
public:
    // `store` and `clock` outlive the board; `rewards` holds one reward a cell, from the first.
    AttendanceBoard(Store& store, const Clock& clock, UtcOffset zone, std::vector<std::int64_t> rewards);

    AttendanceToday today(AccountId account) const;
    // The contents of "process_Attendance": "retCode" 1 and "Reward" for today's claim, else a
    // refusal alone.
    nlohmann::ordered_json claim(AccountId account);

private:
    Store& m_store;
    const Clock& m_clock;
    UtcOffset m_zone;
    std::vector<std::int64_t> m_rewards;
};

} // namespace holdem::server
