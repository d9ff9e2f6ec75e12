// Fonts for a window laid out in pixels for faces that may not be installed: the first family
// of a list that is installed and fits, else the size at which one does.
#pragma once

#include <QFont>
#include <QStringList>
#include <functional>

namespace tarnwick {

// `classic_family`, then sans-serif stand-ins in the order of how close their widths come to
// the classic faces, and the machine's default sans-serif last.
QStringList SansFamilies(const QString& classic_family);

// The first installed family of `families` with which `fits` holds at `pixel_size`; when none
// does, the largest smaller size at which one does (in the order given), down to a floor below
// which text is unreadable anyway.
QFont FittingFont(const QStringList& families, int pixel_size,
                  const std::function<bool(const QFont&)>& fits);

}  // namespace tarnwick
