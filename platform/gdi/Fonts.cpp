// Font requests of the drawing calls, mapped onto the faces this machine has.
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <cmath>

#include "gdi/detail/DeviceContext.h"

namespace tovisk::gdi::detail {

namespace {

// Cell height per pixel of character height, per face: the same for every size of an outline font.
double CellRatio(const QString& family) {
    static QHash<QString, double> ratios;
    const auto found = ratios.constFind(family);
    if (found != ratios.constEnd()) {
        return *found;
    }
    QFont probe(family);
    probe.setPixelSize(100);
    const QFontMetricsF metrics(probe);
    const double ratio = std::max(0.5, (metrics.ascent() + metrics.descent()) / 100.0);
    ratios.insert(family, ratio);
    return ratio;
}

QFont::Weight WeightFor(int weight) {
    return static_cast<QFont::Weight>(weight <= 0 ? FW_NORMAL : std::clamp(weight, 1, 1000));
}

}  // namespace

QString FaceFor(const std::wstring& face) {
    const QString requested = QString::fromStdWString(face);
    if (!requested.isEmpty() && QFontDatabase::hasFamily(requested)) {
        return requested;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont FontForCellHeight(const std::wstring& face, int height, int weight, bool italic) {
    const QString family = FaceFor(face);
    QFont font(family);
    if (height > 0) {
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(height / CellRatio(family)))));
    } else if (height < 0) {
        font.setPixelSize(-height);
    } else {
        font.setPixelSize(12);
    }
    font.setWeight(WeightFor(weight));
    font.setItalic(italic);
    return font;
}

QFont DialogFont(const std::wstring& face, int points) {
    QFont font(FaceFor(face));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
    return font;
}

}  // namespace tovisk::gdi::detail
