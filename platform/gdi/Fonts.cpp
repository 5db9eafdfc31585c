// Font requests of the drawing calls, mapped onto the faces this machine has.
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <cmath>

#include "gdi/detail/DeviceContext.h"

namespace tovisk::gdi::detail {

namespace {

// Faces of the platform the templates were laid out for, which Linux lacks. Each is drawn in a face
// of like shape (Liberation Sans, the metric twin of that platform's Arial, where it is installed),
// sized so that text takes the room the templates give it: the character height that a cell height
// gives in the face asked for (its ascent plus descent per em), and that face's narrower advance.
struct Substitute {
    const wchar_t* face;
    double cellPerEm;
    int stretch;  // percent of the substitute's advance
};

constexpr Substitute kSubstitutes[] = {
    {L"Segoe UI", 1.330, 94},
    {L"MS Shell Dlg", 1.132, 100},
    {L"Microsoft Sans Serif", 1.132, 100},
};

constexpr const char* kLikeShapedFace = "Liberation Sans";

const Substitute* SubstituteFor(const std::wstring& face) {
    for (const Substitute& substitute : kSubstitutes) {
        if (face == substitute.face) {
            return &substitute;
        }
    }
    return nullptr;
}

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

QString MatchedFace(const std::wstring& face) {
    // Asking the font database costs more than a whole paint, and its answer does not change while
    // the program runs: each face is looked up once.
    static QHash<QString, QString> faces;
    QString requested = QString::fromStdWString(face);
    if (const auto found = faces.constFind(requested); found != faces.constEnd()) {
        return *found;
    }
    QString chosen;
    if (!requested.isEmpty() && QFontDatabase::hasFamily(requested)) {
        chosen = requested;
    } else if (SubstituteFor(face) != nullptr && QFontDatabase::hasFamily(kLikeShapedFace)) {
        chosen = kLikeShapedFace;
    }
    faces.insert(requested, chosen);
    return chosen;
}

QString FaceFor(const std::wstring& face) {
    QString matched = MatchedFace(face);
    if (!matched.isEmpty()) {
        return matched;
    }
    static const QString system = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return system;
}

QFont FontForCellHeight(const std::wstring& face, int height, int weight, bool italic) {
    const QString family = FaceFor(face);
    QFont font(family);
    const Substitute* substitute = family == QString::fromStdWString(face) ? nullptr : SubstituteFor(face);
    if (substitute != nullptr) {
        font.setStretch(substitute->stretch);
    }
    if (height > 0) {
        const double cellPerEm = substitute != nullptr ? substitute->cellPerEm : CellRatio(family);
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(height / cellPerEm))));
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
    const QString family = FaceFor(face);
    QFont font(family);
    if (const Substitute* substitute = SubstituteFor(face);
        substitute != nullptr && family != QString::fromStdWString(face)) {
        font.setStretch(substitute->stretch);
    }
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
    return font;
}

}  // namespace tovisk::gdi::detail
