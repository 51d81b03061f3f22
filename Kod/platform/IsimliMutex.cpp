#include "platform/IsimliMutex.h"
#include "platform/CalismaZamani.h"

#include <QFile>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Open-file-description locks: owned by this open file, so a second open
// in the same process conflicts too, and closing another descriptor of the
// file doesn't drop the lock (as a classic POSIX record lock would).
struct flock tumDosya(short tur)
{
    struct flock fl {};
    fl.l_type = tur;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    fl.l_pid = 0;
    return fl;
}

}   // namespace

QString IsimliMutex::yol(const QString &ad)
{
    const QString dizin = calismaZamaniDizini();
    if (dizin.isEmpty() || ad.isEmpty())
        return QString();
    // Every character outside [A-Za-z0-9-._~] is percent-encoded, so a
    // name can't step out of the folder.
    return dizin + QString::fromLatin1(QUrl::toPercentEncoding(ad)) + QStringLiteral(".lock");
}

std::unique_ptr<IsimliMutex> IsimliMutex::olustur(const QString &ad)
{
    const QString y = yol(ad);
    if (y.isEmpty())
        return nullptr;
    const int fd = ::open(QFile::encodeName(y).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    struct flock fl = tumDosya(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<IsimliMutex>(new IsimliMutex(fd));
}

bool IsimliMutex::var(const QString &ad)
{
    const QString y = yol(ad);
    if (y.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(y).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno != ENOENT;   // no access and the like count as "exists"
    struct flock fl = tumDosya(F_WRLCK);
    const int r = ::fcntl(fd, F_OFD_GETLK, &fl);
    ::close(fd);
    if (r != 0)
        return true;
    return fl.l_type != F_UNLCK;
}

IsimliMutex::~IsimliMutex()
{
    if (fd_ >= 0)
        ::close(fd_);
}

}   // namespace platform
