// Drives the test build of the real page through WebKitWebDriver: on the
// ticket-variants screen it starts ticket 5 with two clicks, answers its
// questions with the keys F1 to F4, reads the results screen, goes back and
// finds ticket 5 coloured as passed.
//   node ticket_webdriver_test.mjs DRIVER_PORT HOST_EXECUTABLE [SCREENSHOT_FOLDER]
// The host is started on "/variant" (RULMON_TEST_START_PATH in the environment).
import { writeFileSync } from 'node:fs';
import { check, startSession } from './webdriver.mjs';

const [port, binary, shots] = process.argv.slice(2);

const session = await startSession(port, binary);
const script = (body) => session.run(body);

/** Polls a page expression until it is truthy; its value. */
const waitFor = (expression, what) => session.waitFor(`return ${expression};`, what, { seconds: 30 });

async function press(key) {
  await session.command('POST', '/actions', {
    actions: [
      {
        type: 'key',
        id: 'keyboard',
        actions: [
          { type: 'keyDown', value: key },
          { type: 'keyUp', value: key },
        ],
      },
    ],
  });
  await session.command('DELETE', '/actions');
}

const clickButton = (text) => session.click('xpath', `//button[normalize-space(.)=${JSON.stringify(text)}]`);

async function screenshot(name) {
  if (!shots) return;
  writeFileSync(`${shots}/${name}.png`, await session.screenshot());
}

const ticketStatus = `[...document.querySelectorAll('button[data-status]')].find((b) => b.textContent === '5')?.dataset.status`;

try {
  await waitFor(`document.querySelectorAll('button[data-status]').length === 64`, 'the 64 ticket buttons');
  check((await script(`return ${ticketStatus};`)) === 'default', 'ticket 5 starts without a result');

  // The ticket's right answers, read through the host like the page reads them.
  const right = await session.runAsync(`
    const done = arguments[arguments.length - 1];
    fetch('/data/variants/v5.json').then((r) => r.json()).then(
      (records) => done(records.map((r) => r.content.uz_lat.options.findIndex((o) => o.is_correct))),
      (error) => done(String(error)));`);
  check(Array.isArray(right) && right.length === 20, 'ticket 5 has 20 questions: ' + JSON.stringify(right));

  await clickButton('5');
  check((await script(`return document.body.innerText.includes('Variant 5');`)) === true, 'one click selects ticket 5');
  await clickButton('5');
  await waitFor(`document.querySelector('[data-testid="clock"]')`, 'the test screen');

  const F = ['\uE031', '\uE032', '\uE033', '\uE034', '\uE035'];
  for (const [i, index] of right.entries()) {
    await press(F[index]);
    // ArrowRight, but not after the completing answer: a move would hold the test open.
    if (i < right.length - 1) await press('\uE014');
  }
  await waitFor(`document.body.innerText.includes('Test natijalari')`, 'the results screen');
  check((await script(`return document.body.innerText.includes('100%');`)) === true, 'every answer counted right');
  await screenshot('ticket_results');

  await clickButton('Bosh sahifaga qaytish');
  await waitFor(`document.querySelectorAll('button[data-status]').length === 64`, 'the picker again');
  const status = await waitFor(`${ticketStatus} === 'success' && 'success'`, 'ticket 5 coloured as passed');
  check(status === 'success', 'ticket 5 status ' + status);
  await screenshot('ticket_picker');
  check((await script(`return localStorage.getItem('variant_activeTest');`)) === null, 'no open-test marker left');
} finally {
  await session.close();
}
console.log('ticket run passed');
