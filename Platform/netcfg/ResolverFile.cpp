#include "ResolverFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace routelynx::netcfg {

Status writeResolverFile(const std::string& path, const std::vector<Ipv4>& servers)
{
    if (path.empty())
        return Status::failure(EINVAL, "no resolver file given");
    std::string text = "# Written by Routelynx\n";
    for (Ipv4 s : servers)
        text += "nameserver " + formatIpv4(s) + "\n";
    const std::string temporary = path + ".routelynx-new";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Status::failure(errno, "cannot write " + temporary + ": " + std::strerror(errno));
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    const int error = errno;
    close(fd);
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int e = written ? errno : error;
        unlink(temporary.c_str());
        return Status::failure(e, "cannot replace " + path + ": " + std::strerror(e));
    }
    return Status::ok();
}

} // namespace routelynx::netcfg
