#pragma once
#include <QString>
#include <memory>

namespace platform {

// Stand-in for a Windows named mutex: "<name>.lock" in the per-user
// runtime folder, held with an open-file-description fcntl write lock.
// The kernel drops the lock when the holder exits in any way (kill -9
// included), so a left-over file never counts as held.
class IsimliMutex {
public:
    // Takes the lock; nullptr when another holder has it or it can't be made.
    static std::unique_ptr<IsimliMutex> olustur(const QString &ad);
    // True when some holder (any process, this one included) has the lock,
    // or the lock file can't be inspected (e.g. no access).
    static bool var(const QString &ad);
    // Path of the lock file for a name (empty when no runtime folder).
    static QString yol(const QString &ad);

    ~IsimliMutex();   // releases the lock
    IsimliMutex(const IsimliMutex &) = delete;
    IsimliMutex &operator=(const IsimliMutex &) = delete;

private:
    explicit IsimliMutex(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}   // namespace platform
