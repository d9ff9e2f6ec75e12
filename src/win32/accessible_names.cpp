// clang-format off
#include "win32/accessible_names.h"  // windows.h before the headers that build on it
#include <commctrl.h>
#include <oleacc.h>
// clang-format on

#include <atomic>
#include <utility>

#include "platform/late_bound_windows.h"
#include "platform/utf16_windows.h"
#include "win32/win32_platform.h"

namespace tarnwick {

namespace {

// A question may also name a part of the control, such as child 3 for a list's third row. Anything
// but the number CHILDID_SELF counts as a part, and its answer stays the system's.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The system's accessible object for a control, with the name and description given to it. Every
// question goes on to the system's object but those two about the control itself.
class NamedAccessible final : public IAccessible {
 public:
  // Takes over the caller's reference to `standard` without adding one; the destructor gives it
  // back.
  NamedAccessible(IAccessible* standard, std::shared_ptr<const AccessibleNames::Texts> texts)
      : standard_(standard), texts_(std::move(texts)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // Its own interfaces only: the system's object would say, through IServiceProvider, that
    // it is the system's proxy, and a client that believed it would read the control anew,
    // without the names given here.
    if (id != __uuidof(IUnknown) && id != __uuidof(IDispatch) && id != __uuidof(IAccessible)) {
      return E_NOINTERFACE;
    }
    *object = static_cast<IAccessible*>(this);
    // The pointer handed out carries a reference of its own, which the client must release.
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because the members are gone after `delete this`. The atomic
    // decrement lets just one of several releasing threads see zero.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    // An empty name means that none was given, as when SetSwitch meets a control before Set does.
    // The control then keeps the name the system finds for it.
    if (!IsSelf(child) || texts_->name.empty()) return standard_->get_accName(child, name);
    return Text(texts_->name, name);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    if (!IsSelf(child) || texts_->description.empty()) {
      return standard_->get_accDescription(child, description);
    }
    return Text(texts_->description, description);
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return standard_->GetIDsOfNames(id, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* wrong_argument) override {
    return standard_->Invoke(member, id, locale, flags, parameters, result, exception,
                             wrong_argument);
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return standard_->get_accChildCount(count);
  }
  // Children come straight from the system's object, without a wrapper: the texts here belong to
  // the control as a whole.
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return standard_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    // Tests whether `on` holds a value, not whether the switch is on: a switch that is off is
    // still a check button.
    if (!IsSelf(child) || !texts_->on) return standard_->get_accRole(child, role);
    if (role == nullptr) return E_POINTER;
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_CHECKBUTTON;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    // The system is asked first, so that its other state bits, such as focused or unavailable, are
    // kept. Only the checked bit is then set or cleared: a focusable switch, 0x100000, reads
    // 0x100010 while it is on.
    const HRESULT got = standard_->get_accState(child, state);
    // `state` is read only after the system's object has reported success and filled it with a
    // number; any other outcome goes back to the client as it came.
    if (!IsSelf(child) || !texts_->on || got != S_OK || state->vt != VT_I4) return got;
    // The system sees a push button, which is never checked.
    state->lVal =
        *texts_->on ? state->lVal | STATE_SYSTEM_CHECKED : state->lVal & ~STATE_SYSTEM_CHECKED;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return standard_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG how, VARIANT child) override {
    return standard_->accSelect(how, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
    return standard_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  // Private, so that the object can only be made with `new` and ends through Release, when the
  // last client lets go.
  ~NamedAccessible() { standard_->Release(); }

  // Makes the string a client receives from the name and description getters. The client owns it
  // and frees it. A missing allocator is reported in the same way as a failed allocation.
  static HRESULT Text(const std::wstring& text, BSTR* out) {
    if (out == nullptr) return E_POINTER;
    // Looked up at the first call and kept for the life of the process, a failed lookup included.
    static auto* const allocate =
        LateBound<decltype(::SysAllocStringLen)>(L"oleaut32.dll", "SysAllocStringLen");
    *out = allocate != nullptr ? allocate(text.data(), static_cast<UINT>(text.size())) : nullptr;
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  IAccessible* standard_;
  // The very Texts that Set and SetSwitch write to, so an object handed out earlier answers with
  // the new values after a change. It is const because clients' questions never alter it.
  std::shared_ptr<const AccessibleNames::Texts> texts_;
  // Starts at one for the creator's own reference, which ObjectFor releases once the answer is
  // made.
  std::atomic<ULONG> references_{1};
};

// The answer to a request for the control's own accessible object; 0 to leave it to the system.
// Only screen readers ask for these objects: what they need is loaded when they first do.
LRESULT ObjectFor(HWND control, WPARAM w, std::shared_ptr<const AccessibleNames::Texts> texts) {
  static auto* const create =
      LateBound<decltype(::CreateStdAccessibleObject)>(L"oleacc.dll", "CreateStdAccessibleObject");
  static auto* const result_of =
      LateBound<decltype(::LresultFromObject)>(L"oleacc.dll", "LresultFromObject");
  // Without both functions no object can be made, and the control falls back to what the system
  // says of it.
  if (create == nullptr || result_of == nullptr) return 0;
  StartCom();  // the object goes to the screen reader's process through COM
  IAccessible* standard = nullptr;
  if (FAILED(create(control, OBJID_CLIENT, __uuidof(IAccessible),
                    reinterpret_cast<void**>(&standard))) ||
      standard == nullptr) {
    return 0;
  }
  // The reference in `standard` passes to the new object here, so it must not be released
  // separately below.
  auto* named = new NamedAccessible(standard, std::move(texts));
  // `w` has to be the value that came with WM_GETOBJECT, since the answer is encoded for the
  // client that sent it.
  const LRESULT answer = result_of(__uuidof(IAccessible), w, named);
  named->Release();  // the answer holds it now
  // A failure comes back as a negative number. It becomes 0, which ControlProc takes as a sign to
  // let the system answer.
  return answer > 0 ? answer : 0;
}

}  // namespace

AccessibleNames::~AccessibleNames() {
  // A control that outlives this object would otherwise call ControlProc with a dangling pointer.
  // Controls destroyed earlier have already erased their own entries, so the handles left here are
  // those still being watched.
  for (const auto& [control, texts] : named_) ::RemoveWindowSubclass(control, ControlProc, 0);
}

void AccessibleNames::Set(HWND control, const std::string& name, const std::string& description) {
  // A control already known keeps its entry and its subclass; `added` is true only the first time
  // it is seen.
  auto [found, added] = named_.try_emplace(control, nullptr);
  if (added) {
    found->second = std::make_shared<Texts>();
    ::SetWindowSubclass(control, ControlProc, 0, reinterpret_cast<DWORD_PTR>(this));
  }
  // Stores the new text before raising the event, since a screen reader may ask for it as soon as
  // it hears of the change. A control just added raises none.
  const auto update = [control, added](std::wstring& text, const std::string& given, DWORD event) {
    std::wstring wide = Utf16FromUtf8(given);
    // Giving the same text again is silent, so callers may repeat Set without making a screen
    // reader speak.
    if (text == wide) return;
    text = std::move(wide);
    if (!added) ::NotifyWinEvent(event, control, OBJID_CLIENT, CHILDID_SELF);
  };
  update(found->second->name, name, EVENT_OBJECT_NAMECHANGE);
  update(found->second->description, description, EVENT_OBJECT_DESCRIPTIONCHANGE);
}

void AccessibleNames::SetSwitch(HWND control, bool on) {
  // Has to be found out before Set is called, because Set makes the entry.
  const bool added = !named_.contains(control);
  if (added) Set(control, {});  // the system's name until one is given
  Texts& texts = *named_.at(control);
  // An `on` without a value equals neither true nor false, so the first call gets past this line
  // even for a switch that starts off.
  if (texts.on == on) return;
  texts.on = on;
  if (!added) ::NotifyWinEvent(EVENT_OBJECT_STATECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

LRESULT CALLBACK AccessibleNames::ControlProc(HWND control, UINT message, WPARAM w, LPARAM l,
                                              UINT_PTR, DWORD_PTR names) {
  // The pointer Set passed when it installed the subclass; it stays valid because the destructor
  // removes the subclass from each control left in the map.
  auto& named = reinterpret_cast<AccessibleNames*>(names)->named_;
  // The object id is a DWORD, whatever the width the message carries it in.
  if (message == WM_GETOBJECT && static_cast<DWORD>(l) == static_cast<DWORD>(OBJID_CLIENT)) {
    const auto found = named.find(control);
    if (found != named.end()) {
      // An answer of 0 falls through to DefSubclassProc, where the system supplies its own object.
      if (const LRESULT answer = ObjectFor(control, w, found->second)) return answer;
    }
  }
  if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(control, ControlProc, 0);
    // Windows may give the same handle value to a later window, which must not inherit these
    // texts. Objects already handed out keep theirs through the shared pointer.
    named.erase(control);
  }
  return ::DefSubclassProc(control, message, w, l);
}

}  // namespace tarnwick
