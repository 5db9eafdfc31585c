// A list view's rows, told to its view once per pass of the event loop rather than once per row:
// a view told of each row inserted at the top moves every row below it, which made a list of a
// million rows take minutes.
#include "user32/detail/ListRows.h"

#include <QMetaObject>
#include <algorithm>

#include "win32/Text.h"

namespace tovisk::user32::detail {

namespace {

// The cell `column` of a row's bytes, or nothing past its last cell.
std::string_view Cell(std::string_view bytes, int column) {
    for (int i = 0; i < column; ++i) {
        const std::size_t end = bytes.find('\0');
        if (end == std::string_view::npos) {
            return {};
        }
        bytes.remove_prefix(end + 1);
    }
    return bytes.substr(0, bytes.find('\0'));
}

// The texts of a list are mostly ASCII (dates, times, counts): those bytes go straight in.
void AppendUtf8(std::string& out, std::wstring_view text) {
    const bool ascii = std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0 && c < 0x80; });
    if (!ascii) {
        out.append(tovisk::win32::ToUtf8(text));
        return;
    }
    for (const wchar_t c : text) {
        out.push_back(static_cast<char>(c));
    }
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int ListRows::Insert(int row, std::wstring_view text) {
    const int at = std::min(row, Count());
    std::string cell;
    AppendUtf8(cell, text);
    cell.push_back('\0');
    if (at == 0) {
        m_rows.emplace_back();
        Store(m_rows.back(), cell);
        PublishLater();
        return at;
    }
    // Below the top, the view must hear at once where the row went; it hears first of those above.
    Publish();
    beginInsertRows(QModelIndex(), at, at);
    m_rows.emplace(m_rows.end() - at);
    Store(At(at), cell);
    ++m_published;
    endInsertRows();
    return at;
}

bool ListRows::SetText(int row, int column, std::wstring_view text) {
    if (row < 0 || row >= Count() || column < 0 || column >= m_headings.size()) {
        return false;
    }
    Row& target = At(row);
    const std::string_view old = BytesOf(target);
    const auto cells = static_cast<int>(std::count(old.begin(), old.end(), '\0'));
    if (column == cells && target.start + target.size == m_text.size()) {
        // The next cell of the row inserted last, as a list is filled: appended where it stands.
        AppendUtf8(m_text, text);
        m_text.push_back('\0');
        target.size = static_cast<std::uint32_t>(m_text.size() - target.start);
    } else {
        std::string bytes;
        std::string_view rest = old;
        for (int i = 0; i < std::max(cells, column + 1); ++i) {
            const std::size_t end = std::min(rest.find('\0'), rest.size());
            if (i == column) {
                AppendUtf8(bytes, text);
            } else {
                bytes.append(rest.substr(0, end));
            }
            bytes.push_back('\0');
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        Store(target, bytes);
    }
    // Rows above the published ones are not the view's yet: it reads them when it hears of them.
    const int pending = Count() - m_published;
    if (row >= pending) {
        const QModelIndex changed = index(row - pending, column);
        emit dataChanged(changed, changed, {Qt::DisplayRole});
    }
    return true;
}

std::wstring ListRows::Text(int row, int column) const {
    if (row < 0 || row >= Count() || column < 0 || column >= m_headings.size()) {
        return {};
    }
    return tovisk::win32::FromUtf8(Cell(BytesOf(At(row)), column));
}

void ListRows::Clear() {
    beginResetModel();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_text.clear();
    m_text.shrink_to_fit();
    m_unused = 0;
    m_published = 0;
    endResetModel();
}

void ListRows::InsertHeading(int column, const QString& heading) {
    beginInsertColumns(QModelIndex(), column, column);
    m_headings.insert(column, heading);
    endInsertColumns();
}

int ListRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_published;
}

int ListRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_headings.size());
}

QVariant ListRows::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_published) {
        return {};
    }
    // The view's row r is the r-th of the published rows, which sit below the pending ones.
    const int row = index.row() + (Count() - m_published);
    return FromUtf8(Cell(BytesOf(At(row)), index.column()));
}

QVariant ListRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_headings.size()) {
        return {};
    }
    return m_headings.at(section);
}

void ListRows::Store(Row& row, std::string_view bytes) {
    // A row just inserted is the last in the block: its texts are set where they are.
    if (row.size != 0 && row.start + row.size == m_text.size()) {
        m_text.resize(row.start);
    } else {
        m_unused += row.size;
        row.start = m_text.size();
    }
    m_text.append(bytes);
    row.size = static_cast<std::uint32_t>(bytes.size());
    if (m_unused > m_text.size() / 2 && m_unused > 4096) {
        Compact();
    }
}

void ListRows::Compact() {
    std::string packed;
    packed.reserve(m_text.size() - m_unused);
    for (Row& row : m_rows) {
        const std::string_view bytes = BytesOf(row);
        row.start = packed.size();
        packed.append(bytes);
    }
    m_text = std::move(packed);
    m_unused = 0;
}

void ListRows::Publish() {
    const int pending = Count() - m_published;
    if (pending == 0) {
        return;
    }
    beginInsertRows(QModelIndex(), 0, pending - 1);
    m_published = Count();
    endInsertRows();
}

void ListRows::PublishLater() {
    if (m_publishQueued) {
        return;
    }
    m_publishQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_publishQueued = false;
            Publish();
        },
        Qt::QueuedConnection);
}

}  // namespace tovisk::user32::detail
