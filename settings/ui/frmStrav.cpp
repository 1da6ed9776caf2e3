/*
 * Lists the voucher types of the running program's collection and edits them. Each add, edit and
 * delete changes the collection at once through frmStravPol and VoucherTypeEditor, then rebuilds
 * the list from it. m_zmeneno records that something changed, and only then does Zpět offer to
 * write the collection to the definition file. Rows carry their position, so vybrany maps the
 * current row back to its type.
 */
#include "settings/ui/frmStrav.h"

#include "core/AppState.h"
#include "core/CColStrav.h"
#include "platform/Prompts.h"
#include "settings/ui/frmStravPol.h"
#include "ui_frmStrav.h"

namespace trv {

namespace {

// Data role holding a row's position in the collection, counted from 0.
constexpr int kTypeRole = Qt::UserRole;

} // namespace

frmStrav::frmStrav(AppState& state, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmStrav>()), m_state(state), m_prompts(prompts) {
    m_ui->setupUi(this);
    m_ui->lvwStrav->setHeaderLabels({QStringLiteral("Název")});
    connect(m_ui->lvwStrav, &QTreeWidget::itemDoubleClicked, this, &frmStrav::cmdEdir_Click);
    connect(m_ui->cmdAdd, &QPushButton::clicked, this, &frmStrav::cmdAdd_Click);
    connect(m_ui->cmdEdir, &QPushButton::clicked, this, &frmStrav::cmdEdir_Click);
    connect(m_ui->cmdDel, &QPushButton::clicked, this, &frmStrav::cmdDel_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmStrav::cmdCancel_Click);
    NaplnSeznam();
    const QString section = QStringLiteral("frmStrav");
    setWindowTitle(state.config.DejText(section, QStringLiteral("Caption")));
    for (QPushButton* b : {m_ui->cmdAdd, m_ui->cmdEdir, m_ui->cmdDel, m_ui->cmdCancel})
        b->setText(state.config.DejText(section, b->objectName()));
}

frmStrav::~frmStrav() = default;

void frmStrav::NaplnSeznam() {
    m_ui->lvwStrav->clear();
    // Without a collection the list stays empty and the add, edit and delete buttons do nothing.
    if (!m_state.gColStrav)
        return;
    int index = 0;
    for (const CColStrav::StravPtr& t : m_state.gColStrav->types()) {
        auto* item = new QTreeWidgetItem(m_ui->lvwStrav, {t->Nazev});
        // The row knows its type by position; the list is rebuilt after every change.
        item->setData(0, kTypeRole, index++);
    }
}

std::shared_ptr<CStrav> frmStrav::vybrany() const {
    const QTreeWidgetItem* item = m_ui->lvwStrav->currentItem();
    if (item == nullptr || !m_state.gColStrav)
        return nullptr;
    // The stored position counts from 0 and Item is called with one more: the first row, 0, asks
    // for Item(1).
    return m_state.gColStrav->Item(item->data(0, kTypeRole).toInt() + 1);
}

void frmStrav::cmdAdd_Click() {
    if (!m_state.gColStrav)
        return;
    frmStravPol dialog(m_state, m_prompts, this);
    auto type = std::make_shared<CStrav>();
    // AddStrav returns 1 only when OK stored the fields into the new type; Cancel or closing
    // leaves 2, and the new type is dropped.
    if (dialog.AddStrav(*type) != 1)
        return;
    // A type the collection refuses is reported, and nothing is marked changed.
    if (Status st = m_state.gColStrav->Add(type); !st) {
        m_prompts.error(st.message());
        return;
    }
    VoucherTypeEditor::typyZmeneny(*m_state.gColStrav);
    m_zmeneno = true;
    NaplnSeznam();
}

void frmStrav::cmdEdir_Click() {
    const std::shared_ptr<CStrav> selected = vybrany();
    if (!selected)
        return;
    frmStravPol dialog(m_state, m_prompts, this);
    // The dialog works on a copy: the selected type keeps its codes and every other field, and Cancel
    // leaves it untouched.
    CStrav copy;
    VoucherTypeEditor::kopiruj(*selected, copy);
    if (dialog.EditStrav(copy) != 1)
        return;
    // OK with the same fields changes nothing and does not mark the list changed.
    if (VoucherTypeEditor::polozky(copy) == VoucherTypeEditor::polozky(*selected))
        return;
    m_zmeneno = true;
    VoucherTypeEditor::kopiruj(copy, *selected);
    VoucherTypeEditor::typyZmeneny(*m_state.gColStrav);
    NaplnSeznam();
}

void frmStrav::cmdDel_Click() {
    const std::shared_ptr<CStrav> selected = vybrany();
    if (!selected)
        return;
    const QString title = QStringLiteral("Smazání typu stravenky");
    const auto refuse = [&](const QString& reason) {
        m_prompts.message(reason, Prompts::Buttons::Ok, Prompts::Icon::Exclamation, title);
    };
    // The check comes before the question, so a type that may not go is refused without asking.
    if (Status allowed = VoucherTypeEditor::smazani(*selected, m_state); !allowed) {
        refuse(allowed.message());
        return;
    }
    if (m_prompts.message(QStringLiteral("Smazat typ stravenek ") + selected->Nazev + QStringLiteral(" ?"),
                          Prompts::Buttons::YesNo, Prompts::Icon::Exclamation, title) != Prompts::Answer::Yes)
        return;
    // Asked again: the reader goes on booking codes while the question is open.
    const Result<bool> removed = VoucherTypeEditor::smaz(*m_state.gColStrav, selected, m_state);
    if (!removed.ok()) {
        refuse(removed.message());
        return;
    }
    // Only a true result marks a change; either way the list is rebuilt from the collection.
    if (removed.value())
        m_zmeneno = true;
    VoucherTypeEditor::typyZmeneny(*m_state.gColStrav);
    NaplnSeznam();
}

void frmStrav::cmdCancel_Click() {
    // With nothing changed, or with No, the window closes without writing, and the collection
    // keeps every change made in memory.
    if (m_state.gColStrav && m_zmeneno &&
        m_prompts.message(m_state.config.DejText(QStringLiteral("frmStrav"), QStringLiteral("UlozitZmeny")),
                          Prompts::Buttons::YesNo, Prompts::Icon::Exclamation,
                          QStringLiteral("Typy stravenek")) == Prompts::Answer::Yes) {
        // A failure to read or write the definition file is reported with its cause; the editor stays open so
        // nothing edited is lost.
        const Result<bool> zmenen = m_state.gColStrav->typStravIniZmenen();
        if (!zmenen.ok()) {
            m_prompts.error(zmenen.message());
            return;
        }
        // A change made to the file by hand since it was read is not in the types here: the save would undo it.
        const bool prepsat =
            !zmenen.value() || m_prompts.message(VoucherTypeEditor::otazkaPrepsani(m_state.gColStrav->typStravIni()),
                                                 Prompts::Buttons::YesNo, Prompts::Icon::Exclamation,
                                                 QStringLiteral("Typy stravenek")) == Prompts::Answer::Yes;
        // Declining the overwrite skips the write but still closes the window.
        if (Status st = prepsat ? m_state.gColStrav->UlozINI() : Status::success(); !st) {
            m_prompts.error(st.message());
            return;
        }
    }
    hide();
    accept();
}

} // namespace trv
