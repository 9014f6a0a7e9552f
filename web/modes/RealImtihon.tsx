import { useEffect, useState } from 'react';
import { Play } from 'lucide-react';
import { Layout } from '../frame/Layout';
import { Button } from '../shell/kit/button';
import { Card, CardContent } from '../shell/kit/card';
import { PageMeta } from '../shell/PageMeta';
import { REAL_EXAM_RESULT, TestInterfaceBase } from './testFormsAndResults';
import { readRealExamMarker, writeRealExamMarker } from './markers';
import { StartHeading, StatTile } from './pickerParts';

/** The simulation of the official examination: 20 random questions in 25 minutes. */
export function RealImtihon() {
  const [started, setStarted] = useState(readRealExamMarker);

  useEffect(() => writeRealExamMarker(started), [started]);

  if (started) {
    return (
      <TestInterfaceBase
        onExit={() => setStarted(false)}
        dataSource="/barcha.json"
        testName="Real imtihon"
        questionCount={20}
        timeLimit={1500}
        randomize
        variant={REAL_EXAM_RESULT}
      />
    );
  }

  return (
    <Layout>
      <PageMeta
        title="Real imtihon"
        description="Rasmiy imtihon sharoitida 20 ta savol, 25 daqiqa — bilimingizni sinab ko'ring."
        path="/real-imtihon"
        noIndex
      />
      <div className="mx-auto max-w-2xl px-5 py-10">
        <Card>
          <CardContent className="space-y-6 p-6">
            <div className="flex items-center gap-4">
              <StartHeading title="Real imtihon">Rasmiy imtihon sharoiti — 20 ta savol, 25 daqiqa</StartHeading>
            </div>
            <div className="grid grid-cols-3 gap-3">
              <StatTile value={20} label="Savollar" />
              <StatTile value={25} label="Daqiqa" />
              <StatTile value="90%" label="O'tish" good />
            </div>
            <Button
              type="button"
              size="lg"
              className="h-14 w-full text-base font-semibold"
              onClick={() => setStarted(true)}
            >
              <Play aria-hidden="true" />
              Imtihonni boshlash
            </Button>
          </CardContent>
        </Card>
      </div>
    </Layout>
  );
}
