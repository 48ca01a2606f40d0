/*
 * Maps a file for reading on construction and unmaps it on destruction, so spans from Bytes() are
 * valid only while the object lives.
 */
#include "engine/render/detail/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine::detail {

namespace {

std::runtime_error Failure(const char* what, const std::filesystem::path& path) {
    return std::runtime_error(std::string(what) + " " + path.string() + ": " + std::strerror(errno));
}

}  // namespace

MappedFile::MappedFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Failure("cannot open", path);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Built before close(), which may change the errno that the message reports.
        const std::runtime_error error = Failure("cannot read the size of", path);
        ::close(fd);
        throw error;
    }
    size = static_cast<std::size_t>(info.st_size);
    // mmap refuses a length of zero, so an empty file keeps a null pointer and the destructor has
    // nothing to unmap.
    if (size > 0) {
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            // As above, the message is made while errno still belongs to mmap.
            const std::runtime_error error = Failure("cannot map", path);
            ::close(fd);
            throw error;
        }
        data = static_cast<const unsigned char*>(mapped);
    }
    // The mapping keeps the file's pages reachable; the descriptor is not needed for that.
    ::close(fd);
}

MappedFile::~MappedFile() {
    if (data != nullptr) ::munmap(const_cast<unsigned char*>(data), size);
}

}  // namespace engine::detail
