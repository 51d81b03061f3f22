// The device watcher's monitor path: events from a monitor source the test
// writes to (datagrams on a socket pair, one per event as netlink gives
// them) reach the owners as device changes; the system's udev monitor, where
// the machine gives one, is read without blocking.
#include "platform/CihazKatman.h"

#include "support/Bekle.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A monitor source: each datagram is one event; "x" is one that names no
// device change (the udev monitor drops such messages too).
class SahteKaynak : public platform::IzleyiciKaynak {
public:
    explicit SahteKaynak(int fd, int *okuma) : fd_(fd), okuma_(okuma) {}
    ~SahteKaynak() override { ::close(fd_); }
    int fd() const override { return fd_; }
    bool oku() override
    {
        ++*okuma_;
        bool oldu = false;
        char b[64];
        for (;;) {
            const ssize_t n = ::recv(fd_, b, sizeof b, MSG_DONTWAIT);
            if (n <= 0)
                return oldu;
            oldu = oldu || b[0] != 'x';
        }
    }

private:
    int fd_;
    int *okuma_;
};

class IzleyiciTest : public ::testing::Test {
protected:
    int uc[2] = {-1, -1};
    int okuma = 0;
    std::unique_ptr<platform::CihazIzleyici> izleyici;

    void SetUp() override
    {
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, uc), 0);
        izleyici = std::make_unique<platform::CihazIzleyici>(std::make_unique<SahteKaynak>(uc[0], &okuma));
    }
    void TearDown() override
    {
        izleyici.reset();
        ::close(uc[1]);
    }
    bool olay(const char *ad) { return ::send(uc[1], ad, strlen(ad), MSG_NOSIGNAL) == ssize_t(strlen(ad)); }
};

}   // namespace

TEST_F(IzleyiciTest, MonitorEventsBecomeDeviceChanges)
{
    EXPECT_TRUE(izleyici->udevIle());
    QSignalSpy degisti(izleyici.get(), &platform::CihazIzleyici::degisti);

    // A burst waiting at once is one change: the owners rescan once for it.
    ASSERT_TRUE(olay("add tty"));
    ASSERT_TRUE(olay("add usb"));
    ASSERT_TRUE(olay("change hidraw"));
    ASSERT_TRUE(bekle([&] { return degisti.count() >= 1; }));
    EXPECT_EQ(degisti.count(), 1);

    // One read takes what waits; what names no change says nothing.
    ASSERT_TRUE(olay("x"));
    ASSERT_TRUE(bekle([&] { return okuma >= 2; }));
    EXPECT_EQ(degisti.count(), 1);

    // The next event is a change of its own.
    ASSERT_TRUE(olay("remove tty"));
    ASSERT_TRUE(bekle([&] { return degisti.count() == 2; }));

    // The source goes with the watcher: its end of the pair is closed.
    izleyici.reset();
    EXPECT_FALSE(olay("add tty"));
}

// The system's monitor, where the machine grants netlink: the watcher drains
// it on the UI thread, so its descriptor must never block a read.
TEST(UdevKaynak, TheSystemMonitorNeverBlocksARead)
{
    auto k = platform::udevKaynak("kernel");
    if (!k)
        GTEST_SKIP() << "no kernel netlink monitor on this machine";
    ASSERT_GE(k->fd(), 0);
    EXPECT_TRUE(::fcntl(k->fd(), F_GETFL) & O_NONBLOCK);
    k->oku();   // returns with whatever this machine's devices said, or nothing
    platform::CihazIzleyici izleyici(std::move(k));
    EXPECT_TRUE(izleyici.udevIle());
}
