#pragma once

#include <QtGlobal>

// While it lives, no file of this process can grow beyond `bytes`: writes past
// the limit fail (EFBIG) as on a full disk. Works for root too, which file
// permissions would not stop.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    quint64 m_previousLimit = 0;
    void (*m_previousHandler)(int) = nullptr;
};
