#pragma once
// A sort box whose choice is kept from one session to the next (in tbl_Setting): it opens on the
// kept choice without showing the list again (the screen loads its list itself), and each choice
// the user makes is stored (a failure is shown, the choice still applies) and then shown.
#include "core/Prompter.h"
#include "util/Result.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>
#include <functional>
#include <type_traits>

namespace tavo::widgets {

template <typename Sort>
void keepSortChoice(QComboBox *box, const Result<Sort> &kept, std::type_identity_t<std::function<Status(Sort)>> store,
                    core::Prompter &prompter, std::function<void()> show)
{
    if (kept) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(int(kept.value()));
    }
    QObject::connect(box, &QComboBox::currentIndexChanged, box,
                     [store = std::move(store), &prompter, show = std::move(show)](int index) {
                         if (Status s = store(Sort(std::max(index, 0))); !s)
                             prompter.error(s.message());
                         show();
                     });
}

} // namespace tavo::widgets
