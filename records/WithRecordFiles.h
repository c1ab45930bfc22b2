#pragma once
// Gives any Platform the record files: on the desktop's own disk, or over
// file calls of the caller's (a test's model of a disk).
#include <memory>

#include "records/RecordFiles.h"

namespace records {

template <typename Base>
class WithRecordFiles : public Base {
public:
    using Base::Base;
    WithRecordFiles() = default;
    explicit WithRecordFiles(std::unique_ptr<FileCalls> calls) : files(std::move(calls)) {}

    quintavo::FileStatus lockRecords(const std::string& dir) override { return files.lock(dir); }
    void unlockRecords() override { files.unlock(); }
    quintavo::FileStatus createRecordFile(std::string_view name) override { return files.create(name); }
    quintavo::FileStatus readRecordFile(std::string_view name, std::int64_t limit, std::string& bytes) override {
        return files.read(name, limit, bytes);
    }
    quintavo::FileStatus replaceRecordFiles(const std::vector<quintavo::RecordFileBytes>& list) override {
        return files.replace(list);
    }

    RecordFiles files;  // public, so that tests can set its fault points
};

}  // namespace records
