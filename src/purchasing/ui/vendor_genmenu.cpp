#include "purchasing/ui/vendor_genmenu.h"

#include <utility>

#include <QMenuBar>

namespace quorvane::purchasing {

QMenuBar* vendor_genmenu(QWidget& form, QLayout& layout, core::MenuAction exitForm,
                         const std::function<void(const char* module)>& help) {
    // The pads are those of the general bar; only its name differs.
    QMenuBar* bar = core::putUpGenmenu(form, layout, std::move(exitForm), help);
    bar->setObjectName("vendor_genmenu");
    return bar;
}

}  // namespace quorvane::purchasing
