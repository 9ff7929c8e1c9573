#include "SafeFileWriter.h"

#include "FileOperations.h"
#include "TemporaryFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace
{
    constexpr int standardOutputDescriptor = 1;

    juce::String cannotWrite (const juce::String& path, const juce::String& reason)
    {
        return "cannot write " + path + ": " + reason;
    }

    //==============================================================================
    /** The temporary files being written, where a signal handler can find them: fixed
        slots of plain characters, claimed and released through a flag.
    */
    struct TemporarySlot
    {
        std::atomic<bool> used { false };
        char path[4096] {};
    };

    std::array<TemporarySlot, 8> temporarySlots;

    int claimSlot (const juce::String& path)
    {
        const auto bytes = path.getNumBytesAsUTF8();

        for (size_t i = 0; i < temporarySlots.size() && bytes < sizeof (TemporarySlot::path); ++i)
        {
            auto& slot = temporarySlots[i];

            if (bool expected = false; slot.used.compare_exchange_strong (expected, true))
            {
                std::memcpy (slot.path, path.toRawUTF8(), bytes + 1);
                return (int) i;
            }
        }

        return -1;
    }

    void releaseSlot (int index)
    {
        if (index >= 0)
            temporarySlots[(size_t) index].used = false;
    }

    extern "C" void removeTemporariesAndEnd (int signalNumber)
    {
        for (auto& slot : temporarySlots)
            if (slot.used)
                FileOperations::remove (slot.path);

        // Ends the process as the signal would have, so its parent sees the same.
        FileOperations::endBySignal (signalNumber);
    }
}

//==============================================================================
std::unique_ptr<SafeFileWriter> SafeFileWriter::open (const juce::File& file, juce::String& error)
{
    auto target = file.getFullPathName();

    const auto refuse = [&] (const juce::String& reason) -> std::unique_ptr<SafeFileWriter>
    {
        error = cannotWrite (target, reason);
        return nullptr;
    };

    using Kind = FileOperations::Kind;
    FileOperations::Status status;
    auto exists = FileOperations::statusOf (target, status);

    if (! exists && errno == ENOENT)
    {
        // A link to a file not made yet: the file goes where it points, and the link stays.
        target = FileOperations::followDanglingLinks (target);
        exists = FileOperations::statusOf (target, status);
    }

    if (! exists && errno != ENOENT)
        return refuse (FileOperations::describe (errno));

    // Where standard output already goes, it is written through its descriptor:
    // replacing the file would lose what the shell has put there.
    if (exists && status.identity == FileOperations::identityOf (standardOutputDescriptor))
        if (auto output = openStandardOutput (target))
            return output;

    if (exists && status.kind == Kind::folder)
        return refuse ("it is a folder");

    if (exists && status.kind == Kind::stream)
    {
        const auto descriptor = FileOperations::openForWriting (target);

        if (descriptor < 0)
            return refuse (FileOperations::describe (errno));

        return std::unique_ptr<SafeFileWriter> (new SafeFileWriter (descriptor, target, {}));
    }

    if (exists && status.kind != Kind::regular)
        return refuse ("it is not a regular file, a character device or a pipe");

    if (exists && status.writeProtected)
        return refuse ("it is write-protected");

    target = FileOperations::canonical (target, exists);

    // Temporaries of this target that a killed writer left behind go first.
    TemporaryFile::removeStale (target);

    juce::String temporary;
    const auto descriptor = TemporaryFile::create (target, temporary);

    if (descriptor < 0)
        return refuse (FileOperations::describe (errno));

    // The new file keeps the permissions of the one it replaces and, where this
    // process may set it, the owner.
    if (exists)
        FileOperations::copyOwnerAndPermissions (descriptor, status);

    return std::unique_ptr<SafeFileWriter> (new SafeFileWriter (descriptor, target, temporary));
}

std::unique_ptr<SafeFileWriter> SafeFileWriter::openStandardOutput (const juce::String& name)
{
    const auto descriptor = FileOperations::duplicateStandardOutput();

    if (descriptor < 0)
        return nullptr;

    return std::unique_ptr<SafeFileWriter> (new SafeFileWriter (descriptor, name, {}));
}

bool SafeFileWriter::replace (const juce::File& target, const void* data, size_t numBytes)
{
    juce::String error;
    const auto writer = open (target, error);
    return writer != nullptr && writer->write (data, numBytes) && writer->commit (error);
}

SafeFileWriter::SafeFileWriter (int descriptor, juce::String targetPath, juce::String temporaryPath)
    : fd (descriptor), target (std::move (targetPath)), temporary (std::move (temporaryPath))
{
    if (temporary.isNotEmpty())
        temporarySlot = claimSlot (temporary);
}

SafeFileWriter::~SafeFileWriter()
{
    if (fd >= 0)
        FileOperations::close (fd);

    if (temporary.isNotEmpty())
        FileOperations::remove (temporary.toRawUTF8());

    releaseSlot (temporarySlot);
}

bool SafeFileWriter::write (const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);

    while (size > 0)
    {
        const auto written = FileOperations::writeSome (fd, bytes, size);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
        {
            lastError = written < 0 ? errno : ENOSPC;
            return false;
        }

        bytes += written;
        size -= (size_t) written;
    }

    return true;
}

bool SafeFileWriter::rewrite (uint64_t offset, const void* data, size_t size)
{
    if (FileOperations::writeAt (fd, offset, data, size))
        return true;

    lastError = errno;
    return false;
}

bool SafeFileWriter::commit (juce::String& error)
{
    // The data reaches the disk before the name does, so a crash cannot leave an
    // empty file where the old one was.
    const auto synced = temporary.isEmpty() || FileOperations::flushToDisk (fd);
    const auto syncError = errno;

    // A full disk can also first show when the file is closed.
    const auto closed = FileOperations::close (fd);
    fd = -1;

    if (! synced || ! closed || (temporary.isNotEmpty() && ! FileOperations::replace (temporary.toRawUTF8(), target.toRawUTF8())))
    {
        lastError = synced ? errno : syncError;
        error = writeError();
        return false;
    }

    temporary.clear();
    releaseSlot (std::exchange (temporarySlot, -1));
    return true;
}

bool SafeFileWriter::isStandardOutput() const
{
    return fd >= 0 && FileOperations::identityOf (fd) == FileOperations::identityOf (standardOutputDescriptor);
}

bool SafeFileWriter::writesSameFileAs (const SafeFileWriter& other) const
{
    const auto identity = [] (const SafeFileWriter& writer)
    {
        if (writer.temporary.isEmpty())
            return FileOperations::identityOf (writer.fd);

        FileOperations::Status status;
        FileOperations::statusOf (writer.target, status);
        return status.identity;
    };

    const auto mine = identity (*this), theirs = identity (other);

    if (mine.known && theirs.known)
        return mine == theirs;

    // Two files not made yet are one where their paths agree.
    return target == other.target;
}

juce::String SafeFileWriter::writeError() const
{
    return cannotWrite (target, FileOperations::describe (lastError));
}

void SafeFileWriter::removeTemporariesOnSignals()
{
    FileOperations::handleEndingSignals (removeTemporariesAndEnd);
}
