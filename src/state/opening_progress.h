#pragma once
#include <atomic>
#include <cstdint>

// How far the opening of the books has gone: written by the opening's worker thread, read on the
// store's thread (the loading page shows it, and a start that stops moving is reported as failed).
class OpeningProgress {
public:
    enum class Stage {
        Starting,
        Reading,   // the books are read
        MovingIn,  // an old snapshot is read, to be moved into the books
        Writing,   // the moved-in records are written into the books
        Done,
    };
    struct Seen {
        Stage stage = Stage::Starting;
        std::int64_t recordsRead = 0;
        std::int64_t rowsWritten = 0;
        std::int64_t rowsToWrite = 0;
        // Grows whenever the opening moved on; equal readings mean nothing happened in between.
        std::int64_t steps = 0;
    };

    void reset() {
        stage_ = int(Stage::Starting);
        recordsRead_ = 0;
        rowsWritten_ = 0;
        rowsToWrite_ = 0;
        steps_ = 0;
    }
    void enter(Stage stage) {
        stage_ = int(stage);
        ++steps_;
    }
    void setRowsToWrite(std::int64_t rows) { rowsToWrite_ = rows; }
    // Counters the reading and the writing move one at a time.
    std::atomic<std::int64_t>* recordsRead() { return &recordsRead_; }
    std::atomic<std::int64_t>* rowsWritten() { return &rowsWritten_; }

    Seen seen() const {
        Seen s;
        s.stage = Stage(stage_.load());
        s.recordsRead = recordsRead_.load();
        s.rowsWritten = rowsWritten_.load();
        s.rowsToWrite = rowsToWrite_.load();
        s.steps = steps_.load() + s.recordsRead + s.rowsWritten;
        return s;
    }

private:
    std::atomic<int> stage_{int(Stage::Starting)};
    std::atomic<std::int64_t> recordsRead_{0};
    std::atomic<std::int64_t> rowsWritten_{0};
    std::atomic<std::int64_t> rowsToWrite_{0};
    std::atomic<std::int64_t> steps_{0};
};
