#include "batch/output_file.h"

#include <filesystem>
#include <system_error>

#include <QFile>
#include <QSaveFile>

namespace {

bool IsSpecialFile(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

}  // namespace

OutputFile::OutputFile(const std::string& path)
{
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    direct_ = IsSpecialFile(path);
    if (direct_)
        file_ = std::make_unique<QFile>(name);
    else
        file_ = std::make_unique<QSaveFile>(name);
    // Unbuffered: every write reaches the system at once and its failure is
    // seen there. (A save file's commit overlooks a failure of its last
    // flush, which for a small file is its only write.)
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        Fail();
}

// A save file never committed removes what it wrote.
OutputFile::~OutputFile() = default;

void OutputFile::Fail()
{
    if (failure_.empty()) {
        failure_ = file_->errorString().toStdString();
        if (failure_.empty())
            failure_ = "Unknown error";
    }
}

void OutputFile::Write(std::string_view bytes)
{
    if (!failure_.empty())
        return;
    const auto size = static_cast<qint64>(bytes.size());
    if (file_->write(bytes.data(), size) != size)
        Fail();
}

std::string OutputFile::Commit()
{
    if (failure_.empty()) {
        if (!direct_) {
            if (!static_cast<QSaveFile&>(*file_).commit())
                Fail();
        } else {
            // A device may report its error only when it is closed.
            file_->close();
            if (file_->error() != QFileDevice::NoError)
                Fail();
        }
    }
    return failure_;
}
