#pragma once
// --save-log FILE: the stores as the game uses them, with every write told to FILE, one JSON
// line a unit. Before a unit reaches the store its writes are written as {"pending":n,...};
// once the store has committed it, {"saved":n} follows (or {"unsaved":n} when the store keeps
// values in memory only). A line is appended with one write, so a reader that meets a last
// line without its end knows that unit never reached the store. FILE may be a pipe that a
// reader follows live; once nobody reads it, the log ends and the game goes on.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/prefs/SqlitePreferenceStores.h"

class SaveLog final : public engine::PreferenceStores {
public:
    // Throws engine::BadOptionError when FILE cannot be opened for appending.
    SaveLog(std::unique_ptr<engine::SqlitePreferenceStores> stores, const std::string& file);
    ~SaveLog() override;
    SaveLog(const SaveLog&) = delete;
    SaveLog& operator=(const SaveLog&) = delete;

    engine::PlainPrefs& Plain() override;
    engine::SecurePrefs& Secure() override;
    void BeginTransaction() override;
    void EndTransaction() override;

    engine::SqlitePreferenceStores& Stores() { return *stores_; }

    // One write of the unit in progress; runs `apply` on the store, then says it was saved
    // when no scope is open.
    template <typename Apply>
    void Write(nlohmann::json op, Apply&& apply) {
        const bool alone = depth_ == 0;
        if (alone) BeginTransaction();
        unit_.push_back(std::move(op));
        apply();
        if (alone) EndTransaction();
    }

private:
    void Append(const nlohmann::json& line);

    std::unique_ptr<engine::SqlitePreferenceStores> stores_;
    std::string file_;
    std::unique_ptr<engine::PlainPrefs> plain_;
    std::unique_ptr<engine::SecurePrefs> secure_;
    int fd_ = -1;
    int depth_ = 0;
    long units_ = 0;
    nlohmann::json unit_ = nlohmann::json::array();
};
