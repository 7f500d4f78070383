/*
 * Stores script variables by name and carries the global ones between a caller's table and a
 * function's table. Operations on variables take the one shared mutex through Lock, return a
 * neutral result if it is not obtained in time, and then work on Target(), which sends calls on a
 * left function table to the current one. The private helpers expect the lock to be held already;
 * the mutex is not recursive, so code holding it must not call a locking member again. A null
 * current_ stands for the global table.
 */
#include "script/SymbolTable.h"

#include "platform/Output.h"
#include "script/ScriptHooks.h"
#include "text/TextUtils.h"

using namespace text;

namespace script {

namespace {

std::timed_mutex& TableMutex() {
  static std::timed_mutex mutex;
  return mutex;
}

}  // namespace

std::atomic<SymbolTable*> SymbolTable::current_{nullptr};
std::atomic<long long> SymbolTable::lockWaitMs_{SymbolTable::kLockWait.count()};

// Takes the shared table lock for one operation; reports a time-out.
class SymbolTable::Lock {
 public:
  explicit Lock(std::chrono::milliseconds wait) : lock_(TableMutex(), std::defer_lock) {
    // An absolute deadline on the system clock: the relative wait goes through
    // a call the thread checker does not follow.
    if (!lock_.try_lock_until(std::chrono::system_clock::now() + wait))
      ScriptHooks::ScriptOutput().Print("Can't lock symbol table.\n");
  }
  Lock() : Lock(std::chrono::milliseconds(lockWaitMs_.load())) {}
  bool Owns() const { return lock_.owns_lock(); }

 private:
  std::unique_lock<std::timed_mutex> lock_;
};

// Touching the mutex here makes it exist before the table is complete. Static objects are
// destroyed in reverse order, so it is still there when the global table's destructor locks it.
SymbolTable::SymbolTable() { TableMutex(); }

SymbolTable::~SymbolTable() {
  std::unique_lock<std::timed_mutex> lock(TableMutex(), std::defer_lock);
  bool locked = lock.try_lock_until(std::chrono::system_clock::now() + std::chrono::milliseconds(10000000));
  // current_ must not keep pointing at a destroyed table; null falls back to the global one.
  if (current_.load() == this) current_.store(nullptr);
  ClearLocked();
  (void)locked;
}

SymbolTable& SymbolTable::Global() {
  static SymbolTable global;
  return global;
}

SymbolTable& SymbolTable::Current() {
  SymbolTable* table = current_.load();
  return table != nullptr ? *table : Global();
}

void SymbolTable::SetCurrent(SymbolTable* table) { current_.store(table); }

void SymbolTable::SetLockWait(std::chrono::milliseconds wait) { lockWaitMs_.store(wait.count()); }

// retired_ is a plain bool, so callers hold the lock while asking.
SymbolTable& SymbolTable::Target() { return retired_ ? Current() : *this; }

// The index goes first because it points at the variables that variables_ owns.
void SymbolTable::ClearLocked() {
  index_.clear();
  variables_.clear();
}

Variable* SymbolTable::Find(const std::string& name) {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : it->second;
}

// Variables are held by unique_ptr so that their addresses, kept in index_, survive growth of the
// vector.
Variable& SymbolTable::FindOrCreate(const std::string& name) {
  if (Variable* variable = Find(name)) return *variable;
  variables_.push_back(std::make_unique<Variable>());
  Variable& variable = *variables_.back();
  variable.name = name;
  index_[name] = &variable;
  return variable;
}

// scope must not be the current table, since it is emptied before the globals are copied. Without
// the lock nothing changes and the old table stays current.
void SymbolTable::EnterScope(SymbolTable& scope) {
  Lock lock;
  if (!lock.Owns()) return;
  scope.ClearLocked();
  scope.retired_ = false;
  scope.CopyGlobalsFrom(Current());
  current_.store(&scope);
}

// A global set to 5 inside the function is 5 in the caller afterwards, and one created there
// appears in the caller; the function's other variables stay behind.
void SymbolTable::LeaveScope(SymbolTable& caller) {
  Lock lock;
  SymbolTable& left = Current();
  if (lock.Owns() && &left != &caller) caller.Target().CopyGlobalsFrom(left);
  current_.store(&caller == &Global() ? nullptr : &caller);
  if (&left != &caller && &left != &Global()) left.retired_ = true;
}

void SymbolTable::SetString(const std::string& name, const std::string& text, bool global) {
  Lock lock;
  if (!lock.Owns()) return;
  SymbolTable& table = Target();
  if (Variable* variable = table.Find(name)) {
    // An existing variable keeps its number; only a new one takes the conversion.
    double number = variable->number;
    variable->SetString(text, global);
    variable->number = number;
  } else {
    table.FindOrCreate(name).SetString(text, global);
  }
}

void SymbolTable::SetNumber(const std::string& name, double number, bool global) {
  Lock lock;
  if (!lock.Owns()) return;
  Target().FindOrCreate(name).SetNumber(number, global);
}

// False leaves text untouched and covers a missing variable, a number variable and a lock time-out
// alike.
bool SymbolTable::GetString(const std::string& name, std::string& text) {
  Lock lock;
  if (!lock.Owns()) return false;
  Variable* variable = Target().Find(name);
  if (variable == nullptr || variable->isNumber) return false;
  text = variable->text;
  return true;
}

bool SymbolTable::GetNumber(const std::string& name, double& number) {
  Lock lock;
  if (!lock.Owns()) return false;
  Variable* variable = Target().Find(name);
  if (variable == nullptr || !variable->isNumber) return false;
  number = variable->number;
  return true;
}

bool SymbolTable::IsNumberVariable(const std::string& name) {
  Lock lock;
  if (!lock.Owns()) return false;
  Variable* variable = Target().Find(name);
  return variable == nullptr || variable->isNumber;
}

std::string SymbolTable::GetAsString(const std::string& name) {
  Lock lock;
  if (!lock.Owns()) return "";
  Variable* variable = Target().Find(name);
  if (variable == nullptr) return "";
  return variable->isNumber ? FormatNumber(variable->number) : variable->text;
}

// One lock covers both tables. Globals of the same name are overwritten, others added, none
// removed; the copies stay global so that the next call or return carries them on.
void SymbolTable::CopyGlobalsFrom(SymbolTable& source) {
  if (&source == this) return;
  for (const auto& variable : source.variables_) {
    if (!variable->global) continue;
    Variable& copy = FindOrCreate(variable->name);
    if (variable->isNumber)
      copy.SetNumber(variable->number, true);
    else
      copy.SetString(variable->text, true);
  }
}

void SymbolTable::CopyGlobals() {
  Lock lock;
  if (!lock.Owns()) return;
  Target().CopyGlobalsFrom(Current());
}

void SymbolTable::Dump() {
  std::vector<std::pair<std::string, std::string>> lines;
  {
    Lock lock;
    if (!lock.Owns()) return;
    for (const auto& variable : Current().variables_) lines.emplace_back(variable->name, variable->text);
  }
  // Printed after the lock is released: the output lock is a leaf lock.
  for (const auto& [name, text] : lines) ScriptHooks::ScriptOutput().Print("%s = %s\n", name.c_str(), text.c_str());
}

std::size_t SymbolTable::Size() {
  Lock lock;
  if (!lock.Owns()) return 0;
  return Target().variables_.size();
}

}  // namespace script
