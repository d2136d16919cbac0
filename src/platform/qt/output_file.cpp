#include "platform/qt/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <QFile>
#include <QSaveFile>

#include "platform/output_files.h"

bool IsSpecialFile(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

std::optional<std::string> SameFileTwice(const std::vector<NamedOutput>& outputs)
{
    for (std::size_t i = 0; i < outputs.size(); ++i)
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            const NamedOutput& first = outputs[i];
            const NamedOutput& second = outputs[j];
            if (!first.path || !second.path)
                continue;
            const bool firstToStdout = NamesStandardOutput(*first.path);
            const bool secondToStdout = NamesStandardOutput(*second.path);
            if (firstToStdout && secondToStdout)
                return std::string("options ") + first.option + " and " + second.option +
                       " both write to standard output";
            if (!firstToStdout && !secondToStdout && NameTheSameFile(*first.path, *second.path) &&
                !IsSpecialFile(*first.path))
                return std::string("options ") + first.option + " and " + second.option +
                       " name the same file '" + *first.path + "'";
        }
    return std::nullopt;
}

std::optional<std::string> OutputOverAnInput(const std::vector<NamedOutput>& inputs,
                                             const std::vector<NamedOutput>& outputs)
{
    for (const NamedOutput& input : inputs)
        for (const NamedOutput& output : outputs)
            if (input.path && output.path && !NamesStandardOutput(*output.path) &&
                NameTheSameFile(*input.path, *output.path))
                return std::string("options ") + input.option + " and " + output.option + " name the same file '" +
                       *input.path + "': the output would replace the input";
    return std::nullopt;
}

OutputFile::OutputFile(const std::string& path) : path_(path)
{
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    // The file standard output or error already goes to is written through
    // that descriptor, after what the stream holds: replacing it would lose
    // the listing, or what the file held before the tool was started.
    if (const int descriptor = StandardDescriptorOf(path); descriptor >= 0) {
        std::fflush(descriptor == 2 ? stderr : stdout);
        direct_ = true;
        file_ = std::make_unique<QFile>();
        errno = 0;
        if (!static_cast<QFile&>(*file_).open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered,
                                              QFileDevice::DontCloseHandle))
            Fail();
        return;
    }
    direct_ = IsSpecialFile(path);
    if (direct_) {
        file_ = std::make_unique<QFile>(name);
    } else {
        // What the system would refuse a plain write (a running program, a
        // read-only file system) is refused here too, in its own words.
        if (failure_ = WriteRefusal(path); !failure_.empty())
            return;
        file_ = std::make_unique<QSaveFile>(name);
    }
    // Unbuffered: every write reaches the system at once and its failure is
    // seen there. (A save file's commit overlooks a failure of its last
    // flush, which for a small file is its only write.)
    errno = 0;
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail();
}

// A save file never committed removes what it wrote.
OutputFile::~OutputFile() = default;

void OutputFile::Fail()
{
    if (!failure_.empty())
        return;
    // The system's reason where it gave one; Qt's words tell less (a write
    // cut short is its "Unknown error").
    const int error = errno;
    failure_ = error != 0 ? std::strerror(error) : file_->errorString().toStdString();
    if (failure_.empty())
        failure_ = "Unknown error";
}

void OutputFile::Write(std::string_view bytes)
{
    if (!failure_.empty())
        return;
    const auto size = static_cast<qint64>(bytes.size());
    errno = 0;
    if (file_->write(bytes.data(), size) != size)
        Fail();
}

std::string OutputFile::Commit()
{
    if (!failure_.empty())
        return failure_;
    errno = 0;
    if (direct_) {
        // A device may report its error only when it is closed.
        file_->close();
        if (file_->error() != QFileDevice::NoError)
            Fail();
    } else {
        auto& saveFile = static_cast<QSaveFile&>(*file_);
        KeepOwnerOf(path_, saveFile.handle());
        if (!saveFile.commit())
            Fail();
    }
    return failure_;
}
