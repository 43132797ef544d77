#pragma once
// The shape every record form shares: it is handed a request (insert, change or delete) and the
// record, and hands back its response and the record as it left it, so a caller and a test read
// the outcome from the return value. The process-wide codes stay where the callers read them:
// RunRecordForm takes the request from them and leaves the response there.
#include <utility>

#include "settings/process_settings.h"

namespace kwimp::editing {

template <class Record>
struct FormRequest {
  int request = settings::kNoRequest;  // settings::kInsertRecord, kChangeRecord or kDeleteRecord
  Record record;
};

template <class Record>
struct FormResponse {
  int response = settings::kRequestCancelled;  // cancelled unless the form completed its request
  Record record;
};

// Runs `form` (callable as FormResponse<Record>(FormRequest<Record>)) with the process-wide
// request code and leaves its response in the process-wide response code.
template <class Record, class Form>
FormResponse<Record> RunRecordForm(Form&& form, Record record) {
  settings::ProcessSettings& settings = settings::Settings();
  settings.responseCode = settings::kRequestCancelled;
  FormResponse<Record> answer =
      std::forward<Form>(form)(FormRequest<Record>{settings.requestCode, std::move(record)});
  settings.responseCode = answer.response;
  return answer;
}

}  // namespace kwimp::editing
