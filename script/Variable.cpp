/*
 * Keeps a variable's text, number and kind in step on each assignment; the global flag can be
 * switched on here but not off.
 */
#include "script/Variable.h"

#include "text/TextUtils.h"

using namespace text;

namespace script {

void Variable::SetString(const std::string& value, bool makeGlobal) {
  isNumber = false;
  text = value;
  number = TextToDouble(value);
  if (makeGlobal) global = true;
}

void Variable::SetNumber(double value, bool makeGlobal) {
  isNumber = true;
  number = value;
  text = FormatNumber(value);
  if (makeGlobal) global = true;
}

}  // namespace script
