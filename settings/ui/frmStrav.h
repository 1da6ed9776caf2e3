#pragma once

#include "settings/VoucherTypeEditor.h"

#include <QDialog>

#include <memory>

class QCloseEvent;

namespace trv {

struct AppState;
class CStrav;
class Prompts;

namespace Ui {
class frmStrav;
}

// The voucher-type editor: the types of the running program's collection, added, changed on a copy and
// deleted at once (a type whose codes the running receipt holds is not deleted); after a change "Zpět" asks
// whether to write them to the definition file.
class frmStrav final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmStrav)

public:
    frmStrav(AppState& state, Prompts& prompts, QWidget* parent = nullptr);
    ~frmStrav() override;

private:
    void NaplnSeznam();
    std::shared_ptr<CStrav> vybrany() const;
    void cmdAdd_Click();
    void cmdEdir_Click();
    void cmdDel_Click();
    void cmdCancel_Click();

    std::unique_ptr<Ui::frmStrav> m_ui;
    AppState& m_state;
    Prompts& m_prompts;
    bool m_zmeneno = false;
};

} // namespace trv
