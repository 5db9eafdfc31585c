// For the list view control: the rows of a list view as a model its view reads, built for lists of
// a million rows filled one row at a time at the top.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovisk::user32::detail {

class ListRows : public QAbstractTableModel {
public:
    // Every row, the ones the view has not been told of yet among them.
    int Count() const { return static_cast<int>(m_rows.size()); }
    // The position the row went to (`row` clamped to the count).
    int Insert(int row, std::wstring_view text);
    bool SetText(int row, int column, std::wstring_view text);
    std::wstring Text(int row, int column) const;
    void Clear();
    void InsertHeading(int column, const QString& heading);

    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // A row's cells in UTF-8, each ended by a NUL (a list's texts never hold one), in m_text.
    struct Row {
        std::size_t start = 0;
        std::uint32_t size = 0;
    };

    // Rows are kept bottom first, so that a row inserted at the top is appended.
    Row& At(int row) { return m_rows[m_rows.size() - 1 - static_cast<std::size_t>(row)]; }
    const Row& At(int row) const { return m_rows[m_rows.size() - 1 - static_cast<std::size_t>(row)]; }
    std::string_view BytesOf(const Row& row) const { return {m_text.data() + row.start, row.size}; }
    void Store(Row& row, std::string_view bytes);
    void Compact();
    // Tells the view of the rows inserted at the top since it last heard.
    void Publish();
    void PublishLater();

    QStringList m_headings;
    std::vector<Row> m_rows;
    std::string m_text;
    // Bytes of m_text that no row uses any more.
    std::size_t m_unused = 0;
    // The view knows the bottom m_published rows; the rest were inserted at the top since.
    int m_published = 0;
    bool m_publishQueued = false;
};

}  // namespace tovisk::user32::detail
