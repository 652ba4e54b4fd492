#pragma once
// The read-only detail models of a frame's source, one per kind of source:
// where a remote table lives, which local file with which options, the
// query and the frames it reads, and which two frames a union or a join
// combines and how. Only the source's own kind loads; anything else leaves
// the model as it was.
//
// No model reads or shows a secret: the sources hold none (credentials live
// with the accounts), and account ids and source ids are left out too.
//
// Main thread only.

#include "VornTrevani/StepDetails/StepDetailViewModel.h"

#include <VornCore/Sources/FlowSource.h>

#include <vector>

namespace vorn {

// A table of a remote service: one titled section with one row per part of
// its location (region, catalog, database, …; a port in plain digits, SSL
// as "Enabled"/"Disabled").
class RemoteSourceDetailViewModel final : public StepDetailViewModel {
    Q_OBJECT
public:
    // One of athena, bigQuery, clickhouse, motherduck, postgres, snowflake.
    explicit RemoteSourceDetailViewModel(FlowSourceType kind);
    [[nodiscard]] FlowSourceType kind() const noexcept { return m_kind; }
    [[nodiscard]] const QString& sectionTitle() const noexcept { return m_sectionTitle; }
    // (title, value) in row order; every row present with an empty value until loaded.
    [[nodiscard]] const std::vector<std::pair<QString, QString>>& rows() const noexcept { return m_rows; }
    [[nodiscard]] DetailForm form() const override;

private:
    void load() override;
    FlowSourceType m_kind;
    QString m_sectionTitle;
    std::vector<std::pair<QString, QString>> m_rows;
};

// A local file: its name (the full path when the pointer rests on it) and,
// when it has them, its reading options as "csv(…)" or "excel(…)".
class LocalSourceDetailViewModel final : public StepDetailViewModel {
    Q_OBJECT
public:
    [[nodiscard]] const QString& fileName() const noexcept { return m_fileName; }
    [[nodiscard]] const QString& filePath() const noexcept { return m_filePath; }
    [[nodiscard]] const std::optional<QString>& sourceOptionDescription() const noexcept { return m_options; }
    [[nodiscard]] DetailForm form() const override;

private:
    void load() override;
    QString m_fileName;
    QString m_filePath;
    std::optional<QString> m_options;
};

// A query the user wrote: its text, kept as typed and selectable, and
// "Referenced Frames (n)".
class UserQuerySourceDetailViewModel final : public StepDetailViewModel {
    Q_OBJECT
public:
    [[nodiscard]] const QString& query() const noexcept { return m_query; }
    [[nodiscard]] const std::vector<QString>& referencedFrames() const noexcept { return m_referencedFrames; }
    [[nodiscard]] DetailForm form() const override;

private:
    void load() override;
    QString m_query;
    std::vector<QString> m_referencedFrames;
};

// A union of two frames: their names, then "Column Matches (n)" of
// "column1 ↔ column2 → final name".
class UnionSourceDetailViewModel final : public StepDetailViewModel {
    Q_OBJECT
public:
    struct Match {
        QString column1;
        QString column2;
        QString finalName;
    };
    [[nodiscard]] const QString& frame1() const noexcept { return m_frame1; }
    [[nodiscard]] const QString& frame2() const noexcept { return m_frame2; }
    [[nodiscard]] const std::vector<Match>& matches() const noexcept { return m_matches; }
    [[nodiscard]] DetailForm form() const override;

private:
    void load() override;
    QString m_frame1;
    QString m_frame2;
    std::vector<Match> m_matches;
};

// A join of two frames: its kind ("leftAnti"), the left and right frames,
// then "Join Conditions (n)" of "column1 >= Greater Than or Equal column2".
class JoinSourceDetailViewModel final : public StepDetailViewModel {
    Q_OBJECT
public:
    struct Comparison {
        QString column1;
        QString column2;
        QString comparator;
    };
    [[nodiscard]] const QString& joinType() const noexcept { return m_joinType; }
    [[nodiscard]] const QString& frame1() const noexcept { return m_frame1; }
    [[nodiscard]] const QString& frame2() const noexcept { return m_frame2; }
    [[nodiscard]] const std::vector<Comparison>& comparisons() const noexcept { return m_comparisons; }
    [[nodiscard]] DetailForm form() const override;

private:
    void load() override;
    QString m_joinType;
    QString m_frame1;
    QString m_frame2;
    std::vector<Comparison> m_comparisons;
};

} // namespace vorn
