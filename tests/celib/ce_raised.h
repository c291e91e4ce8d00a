// The code of the structured exception a call raises, 0 when it raises none.
#pragma once

#include "ce_string.h"

template <class Call>
DWORD RaisedBy(Call&& call) {
  try {
    call();
  } catch (const CeStructuredException& e) {
    return e.code;
  }
  return 0;
}
