#pragma once

namespace Platform {
class PlanWriter;
class PlanXmlReader;
} // namespace Platform

namespace ZUN::Info::Plan {

// How long a backup plan keeps versions (Backup::RetentionPolicy): the service's default policy or
// the plan's own age limit, version count and handling of files deleted on the computer.
class RetentionPolicy {
public:
    enum Type : int { DefaultPolicy = 0, CustomPolicy = 1 };
    enum AgeType : int { Day = 0, Week = 1, Month = 2, Year = 3 };

    // An age: a count of units.
    struct FileAge {
        FileAge() = default;
        FileAge(int ageCount, AgeType ageUnit)
            : count(ageCount)
            , unit(ageUnit) {}
        bool operator==(const FileAge& other) const { return count == other.count && unit == other.unit; }
        bool operator!=(const FileAge& other) const { return !(*this == other); }

        int count = 0;
        AgeType unit = Day;
    };

    Type type() const { return m_type; }
    void setType(Type type) { m_type = type; }

    bool useDeleteOlder() const { return m_useDeleteOlder; }
    void setUseDeleteOlder(bool use) { m_useDeleteOlder = use; }

    FileAge deleteFileAge() const { return m_deleteFileAge; }
    void setDeleteFileAge(const FileAge& age) { m_deleteFileAge = age; }

    // True: a version's age counts from its backup date; false: from the file's modification date.
    bool useBackupDate() const { return m_useBackupDate; }
    void setUseBackupDate(bool use) { m_useBackupDate = use; }

    bool useKeepLastVersion() const { return m_useKeepLastVersion; }
    void setUseKeepLastVersion(bool keep) { m_useKeepLastVersion = keep; }

    bool useKeepVersion() const { return m_useKeepVersion; }
    void setUseKeepVersion(bool use) { m_useKeepVersion = use; }

    int keepVersion() const { return m_keepVersion; }
    void setKeepVersion(int versions) { m_keepVersion = versions; }

    bool useDeleteLocaly() const { return m_useDeleteLocaly; }
    void setUseDeleteLocaly(bool use) { m_useDeleteLocaly = use; }

    // Days.
    int deleteLocalyAfter() const { return m_deleteLocalyAfter; }
    void setDeleteLocalyAfter(int days) { m_deleteLocalyAfter = days; }

    bool operator==(const RetentionPolicy& other) const;
    bool operator!=(const RetentionPolicy& other) const { return !(*this == other); }

    void write(Platform::PlanWriter& writer) const;
    void read(const Platform::PlanXmlReader& reader);

private:
    Type m_type = DefaultPolicy;
    bool m_useDeleteOlder = false;
    FileAge m_deleteFileAge = FileAge(1, Month);
    bool m_useBackupDate = false;
    bool m_useKeepLastVersion = true;
    bool m_useKeepVersion = false;
    int m_keepVersion = 3;
    bool m_useDeleteLocaly = false;
    int m_deleteLocalyAfter = 30;
};

} // namespace ZUN::Info::Plan
